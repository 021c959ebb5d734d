/*
 * A texture ends up as a texturing property by one of two routes. Load does everything in one
 * call, while LoadInThread only leaves a deferred source texture for FinishLoad to prepare and
 * wrap.
 */
#include "files/TextureRes.h"

#include "app/core/LogTrace.h"

NiImplementRTTI(TextureRes, ResObj);

TextureRes::TextureRes(const std::string& name) : ResObj(RES_TEXTURE, name) {}

TextureRes::TextureRes(uint32_t type, const std::string& name) : ResObj(type, name) {}

TextureRes::~TextureRes() = default;

void TextureRes::Load() {
    // A repeated call keeps the property already handed out.
    if (IsLoaded())
        return;
    texturingProperty_ = new NiTexturingProperty;
    const NiSourceTexturePtr texture = NiSourceTexture::Create(GetName().c_str(), NiTexture::FormatPrefs());
    if (texturingProperty_)
        texturingProperty_->SetBaseTexture(texture);
    SetLoaded();
}

void TextureRes::LoadInThread() {
    sourceTexture_ = NiSourceTexture::CreateDeferred(GetName().c_str(), NiTexture::FormatPrefs());
}

void TextureRes::FinishLoad() {
    if (sourceTexture_)
        sourceTexture_->PrepareForRenderer();
    else
        LogTrace(4, "ModelMgr", 4, "Error Loading texture from %s failed\n", GetName().c_str());
    NiSourceTexture* texture = sourceTexture_;
    // A property is made even when the texture is null, so listeners are told after a failed load
    // too.
    texturingProperty_ = new NiTexturingProperty(texture);
    BeginTelling();
    TellLoaded();
    EndTelling();
    // Set after the telling, so listeners still read loaded as 0.
    SetLoaded();
    LogTrace(0, "ModelMgr", 2, "IO Thread finish Loading %s\n", GetName().c_str());
}
