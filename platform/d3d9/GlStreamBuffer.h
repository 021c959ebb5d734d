// One growing OpenGL buffer that immediate-style draws stream their data through.
#pragma once

#include "platform/d3d9/GlHeaders.h"

#include <cstddef>

class GlStreamBuffer {
public:
    explicit GlStreamBuffer(GLenum target) : target_(target) {}
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    // Copies `size` bytes in at an offset that is a multiple of `align`, binds the buffer and returns
    // the offset. When the rest of the buffer is too small the buffer is orphaned (grown if need be)
    // and filling restarts at 0, so that draws still reading the old storage are not disturbed.
    size_t Append(const void* data, size_t size, size_t align);
    GLuint Name() const { return name_; }
    // Deletes the GL buffer; the context must be current.
    void Destroy();

private:
    GLenum target_;
    GLuint name_ = 0;
    size_t capacity_ = 0;
    size_t used_ = 0;
};
