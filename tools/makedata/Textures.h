#pragma once
// The sample data's pictures, each drawn from seeded noise and simple shapes, so that every run
// draws the same pixels.

#include "tools/makedata/ImageFiles.h"

namespace sampledata {

Picture GrassPicture();                           // 256 x 256, wraps
Picture BarkPicture();                            // 64 x 128
Picture LeavesPicture();                          // 128 x 128, alpha holes between the leaves
Picture RockPicture();                            // 128 x 128
Picture WallPicture();                            // 128 x 128, bricks
Picture RoofPicture();                            // 128 x 128, tiles
Picture WindowPicture();                          // 64 x 64, a frame round a translucent pane
Picture PlankPicture();                           // 128 x 128, the bridge's boards
Picture SkyPicture();                             // 512 x 128, the horizon at the bottom
Picture CloudsPicture();                          // 256 x 256, white with the clouds in alpha
Picture ShadowPicture();                          // 64 x 64, a soft dark disc in alpha
Picture FurPicture();                             // 128 x 128, the pet
Picture ClothPicture(float r, float g, float b);  // 128 x 128, an NPC's clothes, skin at the top
Picture HatPicture();                             // 64 x 64
Picture VestPicture();                            // 64 x 64
Picture WandPicture();                            // 32 x 32
Picture TrailPicture();                           // 64 x 16, bright at the top, fading downwards
Picture TagPicture();                             // 32 x 32, yellow and black stripes
Picture PanelPicture();                           // 256 x 128, a translucent panel with a border

}  // namespace sampledata
