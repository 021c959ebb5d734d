// The D3DX helpers: math, sprite, font, texture creation and surface saving.
#pragma once

#include "platform/d3d9/d3dx9core.h"
#include "platform/d3d9/d3dx9math.h"
#include "platform/d3d9/d3dx9tex.h"
