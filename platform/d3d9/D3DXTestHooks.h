// Test hooks of the D3DX helpers: creation failures and lifecycle counters. Only tests call these.
//
// Sprites and fonts log their calls to the device's call recorder (D3D9TestHooks.h) with the
// sprite or font as `object`:
// - "Sprite.Begin": args {flags}
// - "Sprite.SetTransform": values {the 16 matrix entries, row by row}
// - "Sprite.Draw": args {texture address, 1 when a source rectangle was given else 0, its left,
//   top, right, bottom (0 when none), colour}; values {centre x, y, z, position x, y, z} (0 for
//   a null centre or position)
// - "Sprite.Flush", "Sprite.End": no arguments
// - "Font.DrawTextA": args {sprite address (0 for none), count, rect left, top, right, bottom
//   (as passed in), format, colour}; text: the bytes that count and the NUL allow.
// The font's own batch, which draws text given no sprite, is not logged as sprite calls.
#pragma once

#include "platform/d3d9/d3dx9.h"

namespace d3dxtest {

enum class Creation {
    Sprite,   // D3DXCreateSprite
    Font,     // D3DXCreateFontA
    Texture,  // the three D3DXCreate*TextureFromFileInMemory
};
// The next `count` creations of that kind fail with E_OUTOFMEMORY and give null (process-wide).
void FailNextCreations(Creation kind, int count);

// Calls made on one live sprite or font of the creators since its creation; zero for null. The
// object keeps its own counts, which go with it.
struct LifecycleCounters {
    int lostDevice = 0;   // OnLostDevice
    int resetDevice = 0;  // OnResetDevice
    int releases = 0;     // Release, whatever count it left
};
LifecycleCounters GetLifecycleCounters(ID3DXSprite* sprite);
LifecycleCounters GetLifecycleCounters(ID3DXFont* font);
// Sprites (Creation::Sprite) or fonts (Creation::Font) of the creators destroyed since the last
// ResetLifecycleCounters.
int GetDestroyedCount(Creation kind);
void ResetLifecycleCounters();

}  // namespace d3dxtest
