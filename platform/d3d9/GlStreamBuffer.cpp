/*
 * Streams draw data through one OpenGL buffer, created on the first Append, filled front to back
 * and given fresh storage when full.
 */
#include "platform/d3d9/GlStreamBuffer.h"

namespace {
constexpr size_t kInitialCapacity = 1u << 20;
}

size_t GlStreamBuffer::Append(const void* data, size_t size, size_t align) {
    if (name_ == 0)
        glGenBuffers(1, &name_);
    glBindBuffer(target_, name_);
    // Rounds up to the next multiple: used_ 10 with align 4 gives 12.
    size_t offset = align > 1 ? (used_ + align - 1) / align * align : used_;
    if (capacity_ == 0 || offset + size > capacity_) {
        // Only size counts here, not offset + size, because filling restarts at 0.
        while (capacity_ < size || capacity_ == 0)
            capacity_ = capacity_ ? capacity_ * 2 : kInitialCapacity;
        glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
        offset = 0;
    }
    glBufferSubData(target_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
    used_ = offset + size;
    return offset;
}

void GlStreamBuffer::Destroy() {
    if (name_)
        glDeleteBuffers(1, &name_);
    name_ = 0;
    capacity_ = used_ = 0;
}
