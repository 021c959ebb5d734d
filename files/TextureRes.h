#pragma once
// A texture file turned into a texturing property. Loaded at once with the renderer's copy made
// there and then, or in two phases: the file's pixels read on the loading thread, the renderer's
// copy made when the client's thread finishes it.

#include "files/ResObj.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/scene/NiTexturingProperty.h"

class TextureRes : public ResObj {
    NiDeclareRTTI;

public:
    explicit TextureRes(const std::string& name);

    void Load() override;
    void LoadInThread() override;
    void FinishLoad() override;

    // The texturing property; null before loading. Serves merged textures as well.
    NiTexturingPropertyPtr GetTexturingProperty() const { return texturingProperty_; }

protected:
    TextureRes(uint32_t type, const std::string& name);
    ~TextureRes() override;

    NiTexturingPropertyPtr texturingProperty_;

private:
    NiSourceTexturePtr sourceTexture_;
};

NiSmartPointer(TextureRes);
