// The OpenGL declarations the device uses: GL 1.x fixed function plus the 3.3 entry points, all
// exported by the system's libGL.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
