#pragma once
// A texture whose texels come from an image file or from pixel data on the CPU side.
//
// Loading has two steps. Reading the file into pixel data uses only the file factory and the image
// converter, so it may run on any thread (the loading thread does it for deferred textures). The
// renderer copy is made by the renderer, through the preparation function it installs, on the
// client's thread under the renderer lock (NiDX9Renderer::GetRendererLock). A texture without a
// renderer copy draws as no texture.

#include "platform/engine/images/NiPixelData.h"
#include "platform/engine/images/NiTexture.h"

#include <string>

class NiSourceTexture : public NiTexture {
    NiDeclareRTTI;

public:
    // Makes the renderer copy of a texture (its renderer data) from its pixel data, or from its
    // file; false when the renderer refuses.
    using RendererPrepareFunc = bool (*)(NiSourceTexture* texture);

    // Immediate form: reads the file through the image converter, then has the renderer make its
    // copy. Null when the file is missing or unreadable, or the renderer refuses. Without a
    // renderer the pixels are kept for the renderer to come. With the direct-load hint and a
    // renderer, the file is left for the renderer to read. Without a hint given, the texture takes
    // the process-wide default.
    static NiSourceTexture* Create(const char* fileName, const FormatPrefs& prefs = FormatPrefs());
    static NiSourceTexture* Create(const char* fileName, const FormatPrefs& prefs, bool loadDirectToRendererHint);
    // Deferred form: reads the file now (on the calling thread) and leaves the renderer copy to
    // PrepareForRenderer. Always an object, even for a missing file (which then has no pixels).
    static NiSourceTexture* CreateDeferred(const char* fileName, const FormatPrefs& prefs = FormatPrefs());
    // A texture of the pixel data, which it keeps; the renderer copy is made now when a renderer is
    // there, else on first request. Null without pixel data.
    static NiSourceTexture* Create(NiPixelData* pixelData, const FormatPrefs& prefs = FormatPrefs());

    // The renderer preparation: makes the renderer copy under the renderer lock unless there is
    // one. True when the texture has a renderer copy afterwards. Client's thread only. A file
    // texture lets its pixel data go once the copy exists.
    bool PrepareForRenderer();

    // Reads the file's pixels again and keeps them (a CPU copy for pixel operations); false when the
    // texture has no file or it cannot be read.
    bool LoadPixelDataFromFile();
    NiPixelData* GetSourcePixelData() const { return m_spSrcPixelData; }
    void DestroyAppPixelData() { m_spSrcPixelData = nullptr; }

    const char* GetFilename() const { return m_kFilename.c_str(); }
    bool GetLoadDirectToRendererHint() const { return m_bLoadDirectToRendererHint; }
    // Whether the texels are expected to stay as they are; recorded only: a renderer update always
    // sends the pixels.
    bool GetStatic() const { return m_bStatic; }
    void SetStatic(bool isStatic) { m_bStatic = isStatic; }

    // Texel size of the first level; known once pixels were read or the renderer made its copy.
    unsigned int GetWidth() const override { return m_uiWidth; }
    unsigned int GetHeight() const override { return m_uiHeight; }
    // The renderer sets the size of a copy it made straight from the file.
    void SetSize(unsigned int width, unsigned int height) {
        m_uiWidth = width;
        m_uiHeight = height;
    }

    // The direct-load hint of immediate file textures made without one: off until an application
    // that registers a direct loader turns it on. Deferred and pixel-data textures never carry it.
    static void SetLoadDirectToRendererHintDefault(bool hint);
    static bool GetLoadDirectToRendererHintDefault();

    // The renderer's seam: the renderer installs the function that makes its copies, and removes
    // it (null) when it goes; without one no copies are made.
    static void SetRendererPrepareFunc(RendererPrepareFunc func);
    static RendererPrepareFunc GetRendererPrepareFunc();

    // The pixel data a file gives under these preferences, read through the current image
    // converter: 32-bit true colour becomes RGBA32, high colour RGBA16, every other layout keeps
    // the file's format (DXT stays compressed); no mip-maps keeps the first level only. Null when
    // the file cannot be read.
    static NiPixelDataPtr ReadPixelData(const char* fileName, const FormatPrefs& prefs);

protected:
    void DeleteThis() override;

private:
    NiSourceTexture(const char* fileName, const FormatPrefs& prefs, bool loadDirectToRendererHint);
    void KeepPixelData(NiPixelData* pixelData);
    // Gives the caller a texture that a creation held by a reference, without destroying it.
    static NiSourceTexture* HandOver(NiPointer<NiSourceTexture>& holder);

    std::string m_kFilename;
    bool m_bLoadDirectToRendererHint = false;
    bool m_bStatic = true;
    NiPixelDataPtr m_spSrcPixelData;
    unsigned int m_uiWidth = 0;
    unsigned int m_uiHeight = 0;
    bool m_bHandingOver = false;
};

using NiSourceTexturePtr = NiPointer<NiSourceTexture>;
