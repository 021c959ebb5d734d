/*
 * Manages a fixed array of owned texture maps, with the apply mode in the flag word. The
 * constructors that take a texture, pixel data or a file name all end in SetBaseTexture, and
 * decals go through SetMap. Maps belong to one property and are deleted with it, while textures
 * are shared by reference.
 */
#include "platform/engine/scene/NiTexturingProperty.h"

#include "platform/engine/images/NiSourceTexture.h"

NiImplementRTTI(NiTexturingProperty, NiProperty);
NiImplementCreateClone(NiTexturingProperty)

NiTexturingProperty::NiTexturingProperty() : NiProperty(APPLY_MODULATE << 1) {}

NiTexturingProperty::NiTexturingProperty(NiTexture* baseTexture) : NiTexturingProperty() {
    // Without this check a null texture would still create a base map, only an empty one.
    if (baseTexture)
        SetBaseTexture(baseTexture);
}

// A texture that could not be made (no pixel data, a missing or unreadable file) leaves no base map.
NiTexturingProperty::NiTexturingProperty(NiPixelData* pixelData)
    : NiTexturingProperty(static_cast<NiTexture*>(NiSourceTexture::Create(pixelData))) {}

NiTexturingProperty::NiTexturingProperty(const char* fileName)
    : NiTexturingProperty(static_cast<NiTexture*>(fileName ? NiSourceTexture::Create(fileName) : nullptr)) {}

NiTexturingProperty::~NiTexturingProperty() {
    for (Map*& map : m_apkMaps) {
        delete map;
        map = nullptr;
    }
}

void NiTexturingProperty::SetApplyMode(ApplyMode mode) {
    m_uFlags = static_cast<unsigned short>((m_uFlags & ~(0x7 << 1)) | ((mode & 0x7) << 1));
}

// Owns the map from the call on, even when the index is out of range, where it is deleted; the
// caller must not use it afterwards. Null empties the slot.
void NiTexturingProperty::SetMap(unsigned int index, Map* map) {
    if (index >= MAX_MAPS) {
        delete map;
        return;
    }
    // Setting the map already in the slot must do nothing, or the slot would keep a deleted
    // pointer.
    if (m_apkMaps[index] != map) {
        delete m_apkMaps[index];
        m_apkMaps[index] = map;
    }
}

NiTexture* NiTexturingProperty::GetBaseTexture() const {
    return m_apkMaps[BASE_INDEX] ? m_apkMaps[BASE_INDEX]->GetTexture() : nullptr;
}

void NiTexturingProperty::SetBaseTexture(NiTexture* texture) {
    if (m_apkMaps[BASE_INDEX])
        m_apkMaps[BASE_INDEX]->SetTexture(texture);
    else
        m_apkMaps[BASE_INDEX] = new Map(texture, 0);
}

void NiTexturingProperty::SetDecalMap(unsigned int decal, Map* map) {
    // Checked before the addition, which could wrap: decal 0xFFFFFFFA plus DECAL_BASE (6) is 0,
    // the base map's slot.
    if (decal >= MAX_DECALS) {
        delete map;
        return;
    }
    SetMap(DECAL_BASE + decal, map);
}

void NiTexturingProperty::CopyMembers(NiTexturingProperty* dest, NiCloningProcess& cloning) {
    NiProperty::CopyMembers(dest, cloning);
    // Maps are copied; their textures are shared, as textures are assets that clones draw alike.
    for (unsigned int i = 0; i < MAX_MAPS; ++i) {
        // Empty slots are skipped, so a map that dest already has there stays.
        if (m_apkMaps[i])
            dest->SetMap(i, new Map(*m_apkMaps[i]));
    }
}
