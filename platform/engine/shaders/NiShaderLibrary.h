#pragma once
// A set of shaders found by name, as a shader factory registers it.

#include "platform/engine/shaders/NiD3DShader.h"

#include <map>
#include <string>

class NiShaderLibrary : public NiRefObject {
public:
    explicit NiShaderLibrary(const char* name = nullptr) : m_kName(name ? name : "") {}
    ~NiShaderLibrary() override;

    const std::string& GetName() const { return m_kName; }
    // Null when the library has no shader of the name.
    NiD3DShader* GetShader(const NiFixedString& name) const;
    unsigned int GetShaderCount() const { return static_cast<unsigned int>(m_kShaders.size()); }
    // A shader under a used name replaces the earlier one.
    void InsertShader(NiD3DShader* shader);

private:
    std::string m_kName;
    std::map<NiFixedString, NiD3DShaderPtr> m_kShaders;
};

NiSmartPointer(NiShaderLibrary);
