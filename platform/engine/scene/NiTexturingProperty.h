#pragma once
// The textures of a surface: a base map and optional dark, detail, gloss, glow, bump and decal maps,
// each with its filter, clamp mode and texture-coordinate set, and the apply mode that combines the
// base map with the lit colour. Flags: bits 1–3 the apply mode.

#include "platform/engine/images/NiTexture.h"
#include "platform/engine/scene/NiProperty.h"

class NiPixelData;

class NiTexturingProperty : public NiProperty {
    NiDeclareRTTI;
    NiDeclareClone(NiTexturingProperty);

public:
    enum ApplyMode { APPLY_REPLACE = 0, APPLY_DECAL = 1, APPLY_MODULATE = 2 };
    enum FilterMode {
        FILTER_NEAREST = 0,
        FILTER_BILERP = 1,
        FILTER_TRILERP = 2,
        FILTER_NEAREST_MIPNEAREST = 3,
        FILTER_NEAREST_MIPLERP = 4,
        FILTER_BILERP_MIPNEAREST = 5
    };
    enum ClampMode { CLAMP_S_CLAMP_T = 0, CLAMP_S_WRAP_T = 1, WRAP_S_CLAMP_T = 2, WRAP_S_WRAP_T = 3 };
    enum MapType { BASE_INDEX = 0, DARK_INDEX, DETAIL_INDEX, GLOSS_INDEX, GLOW_INDEX, BUMP_INDEX, DECAL_BASE };
    static constexpr unsigned int MAX_DECALS = 4;
    static constexpr unsigned int MAX_MAPS = DECAL_BASE + MAX_DECALS;
    static constexpr int TYPE = TEXTURING;

    // One texture slot.
    class Map : public NiMemObject {
    public:
        Map() = default;
        Map(NiTexture* texture, unsigned int textureIndex, ClampMode clamp = WRAP_S_WRAP_T,
            FilterMode filter = FILTER_BILERP)
            : m_spTexture(texture), m_eClampMode(clamp), m_eFilterMode(filter), m_uiIndex(textureIndex) {}

        NiTexture* GetTexture() const { return m_spTexture; }
        void SetTexture(NiTexture* texture) { m_spTexture = texture; }
        ClampMode GetClampMode() const { return m_eClampMode; }
        void SetClampMode(ClampMode mode) { m_eClampMode = mode; }
        FilterMode GetFilterMode() const { return m_eFilterMode; }
        void SetFilterMode(FilterMode mode) { m_eFilterMode = mode; }
        unsigned int GetTextureIndex() const { return m_uiIndex; }
        void SetTextureIndex(unsigned int index) { m_uiIndex = index; }

    private:
        NiTexturePtr m_spTexture;
        ClampMode m_eClampMode = WRAP_S_WRAP_T;
        FilterMode m_eFilterMode = FILTER_BILERP;
        unsigned int m_uiIndex = 0;
    };

    // No maps; modulate.
    NiTexturingProperty();
    // A base map (none for a null texture) on coordinate set 0.
    explicit NiTexturingProperty(NiTexture* baseTexture);
    // A base map with a source texture that keeps this pixel data; none without pixel data.
    explicit NiTexturingProperty(NiPixelData* pixelData);
    // A base map with a source texture of the file, read at once through the engine's file factory;
    // none when the file cannot be read.
    explicit NiTexturingProperty(const char* fileName);
    ~NiTexturingProperty() override;

    int Type() const override { return TYPE; }

    ApplyMode GetApplyMode() const { return ApplyMode((m_uFlags >> 1) & 0x7); }
    void SetApplyMode(ApplyMode mode);

    // A map slot, null when empty. Setting a map takes ownership of it and deletes the old one.
    Map* GetMap(unsigned int index) const { return index < MAX_MAPS ? m_apkMaps[index] : nullptr; }
    void SetMap(unsigned int index, Map* map);

    Map* GetBaseMap() const { return m_apkMaps[BASE_INDEX]; }
    void SetBaseMap(Map* map) { SetMap(BASE_INDEX, map); }
    // The base map's texture, null without a base map.
    NiTexture* GetBaseTexture() const;
    // Makes a base map when there is none.
    void SetBaseTexture(NiTexture* texture);
    Map* GetDarkMap() const { return m_apkMaps[DARK_INDEX]; }
    void SetDarkMap(Map* map) { SetMap(DARK_INDEX, map); }
    Map* GetDetailMap() const { return m_apkMaps[DETAIL_INDEX]; }
    void SetDetailMap(Map* map) { SetMap(DETAIL_INDEX, map); }
    Map* GetGlossMap() const { return m_apkMaps[GLOSS_INDEX]; }
    void SetGlossMap(Map* map) { SetMap(GLOSS_INDEX, map); }
    Map* GetGlowMap() const { return m_apkMaps[GLOW_INDEX]; }
    void SetGlowMap(Map* map) { SetMap(GLOW_INDEX, map); }
    Map* GetBumpMap() const { return m_apkMaps[BUMP_INDEX]; }
    void SetBumpMap(Map* map) { SetMap(BUMP_INDEX, map); }
    Map* GetDecalMap(unsigned int decal) const { return decal < MAX_DECALS ? m_apkMaps[DECAL_BASE + decal] : nullptr; }
    void SetDecalMap(unsigned int decal, Map* map);

private:
    Map* m_apkMaps[MAX_MAPS] = {};
};

NiSmartPointer(NiTexturingProperty);
