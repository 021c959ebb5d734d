// Test hooks of the D3DX helpers: creation failures and lifecycle counters. Calls of sprites and
// fonts go to the device's call recorder (D3D9TestHooks.h) as entries named "Sprite.Begin",
// "Sprite.Flush", "Sprite.End", "Sprite.SetTransform", "Sprite.Draw" and "Font.DrawTextA", with the
// sprite or font as `object`. Only tests call these.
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

// Calls made on one sprite or font since its creation. Kept after the object is gone, until
// ResetLifecycleCounters.
struct LifecycleCounters {
  int lostDevice = 0;   // OnLostDevice
  int resetDevice = 0;  // OnResetDevice
  int releases = 0;     // Release, whatever count it left
  bool destroyed = false;
};
LifecycleCounters GetLifecycleCounters(const void* spriteOrFont);
void ResetLifecycleCounters();

}  // namespace d3dxtest
