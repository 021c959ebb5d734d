#pragma once
// The base of every texture. Concrete textures (source textures from files or pixel data, rendered
// textures) derive from it; a renderer attaches its own copy of the texture as renderer data.

#include "platform/engine/core/NiObjectNET.h"

class NiTexture : public NiObjectNET {
    NiDeclareRTTI;

public:
    // How a texture's pixels should be kept: layout, alpha and mip-map preferences.
    class FormatPrefs {
    public:
        enum PixelLayout {
            PALETTIZED_8 = 0,
            HIGH_COLOR_16 = 1,
            TRUE_COLOR_32 = 2,
            COMPRESSED = 3,
            BUMPMAP = 4,
            PALETTIZED_4 = 5,
            PIX_DEFAULT = 6
        };
        enum AlphaFormat { NONE = 0, BINARY = 1, SMOOTH = 2, ALPHA_DEFAULT = 3 };
        enum MipFlag { NO = 0, YES = 1, MIP_DEFAULT = 2 };

        FormatPrefs() = default;
        FormatPrefs(PixelLayout layout, AlphaFormat alpha, MipFlag mip)
            : m_ePixelLayout(layout), m_eAlphaFmt(alpha), m_eMipMapped(mip) {}

        bool operator==(const FormatPrefs& other) const {
            return m_ePixelLayout == other.m_ePixelLayout && m_eAlphaFmt == other.m_eAlphaFmt &&
                   m_eMipMapped == other.m_eMipMapped;
        }

        PixelLayout m_ePixelLayout = PIX_DEFAULT;
        AlphaFormat m_eAlphaFmt = ALPHA_DEFAULT;
        MipFlag m_eMipMapped = MIP_DEFAULT;
    };

    // A renderer's copy of a texture; the texture owns it and deletes it with itself.
    class RendererData : public NiMemObject {
    public:
        explicit RendererData(NiTexture* texture) : m_pkTexture(texture) {}
        virtual ~RendererData();
        RendererData(const RendererData&) = delete;
        RendererData& operator=(const RendererData&) = delete;

        NiTexture* GetTexture() const { return m_pkTexture; }
        unsigned int GetWidth() const { return m_uiWidth; }
        unsigned int GetHeight() const { return m_uiHeight; }

    protected:
        NiTexture* m_pkTexture;
        unsigned int m_uiWidth = 0;
        unsigned int m_uiHeight = 0;
    };

    ~NiTexture() override;

    virtual unsigned int GetWidth() const = 0;
    virtual unsigned int GetHeight() const = 0;

    const FormatPrefs& GetFormatPreferences() const { return m_kFormatPrefs; }
    void SetFormatPreferences(const FormatPrefs& prefs) { m_kFormatPrefs = prefs; }

    RendererData* GetRendererData() const { return m_pkRendererData; }
    // Takes ownership; the previous data is deleted.
    void SetRendererData(RendererData* data);

protected:
    NiTexture() = default;

    FormatPrefs m_kFormatPrefs;
    RendererData* m_pkRendererData = nullptr;
};

NiSmartPointer(NiTexture);
