/*
 * Maps names to shaders and holds a reference to each; null and unnamed shaders are left out
 * without a report.
 */
#include "platform/engine/shaders/NiShaderLibrary.h"

NiShaderLibrary::~NiShaderLibrary() = default;

NiD3DShader* NiShaderLibrary::GetShader(const NiFixedString& name) const {
    const auto it = m_kShaders.find(name);
    return it == m_kShaders.end() ? nullptr : it->second.Get();
}

void NiShaderLibrary::InsertShader(NiD3DShader* shader) {
    if (shader && shader->GetName().Exists())
        m_kShaders[shader->GetName()] = shader;
}
