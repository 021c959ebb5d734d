#pragma once
// The renderer's direct texture loader: a BMP, TGA or DDS file read whole through the engine's file
// hook (packs or disk) and decoded by D3DX straight into a Direct3D texture, cube texture or volume
// texture, which the source-texture data takes over.

#include "platform/engine/images/NiTexture.h"

class NiDX9Renderer;
class NiDX9SourceTextureData;

// True when data now holds a Direct3D texture made from the file. False, for the engine's image
// converter to try the same file, when there is no renderer or device, the name is over 259
// characters or has another extension, the file is missing, empty, unreadable or undecodable, a
// bump-map preference meets an unsigned format, the creation fails or data refuses the texture.
// Only a failed plain-texture creation is shown to the user, in a message box.
bool LoadTextureDirect(NiDX9SourceTextureData* data, const char* fileName, NiDX9Renderer* renderer,
                       const NiTexture::FormatPrefs* prefs);

// Registers LoadTextureDirect as the renderer's direct loader and gives every immediate file
// texture made from now on the direct-load hint.
void InstallLoadTextureDirect();
