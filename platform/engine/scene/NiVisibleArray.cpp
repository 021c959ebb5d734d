/*
 * Collects pointers to visible geometry in a block that grows by a fixed step. Add checks capacity
 * before it writes, and a failed growth leaves the block, count and capacity as they were.
 */
#include "platform/engine/scene/NiVisibleArray.h"

#include "platform/engine/core/NiMemory.h"

#include <climits>

// A zero step becomes 1, since growing by nothing would let Add write past the end. If the first
// allocation fails, the capacity is zero and the first Add tries to grow.
NiVisibleArray::NiVisibleArray(unsigned int maxSize, unsigned int growBy) : m_uiGrowBy(growBy == 0 ? 1 : growBy) {
    m_ppkArray = NiAlloc<NiGeometry*>(maxSize);
    m_uiAllocatedSize = m_ppkArray ? maxSize : 0;
}

NiVisibleArray::~NiVisibleArray() { NiFree(m_ppkArray); }

bool NiVisibleArray::Add(NiGeometry& geometry) {
    if (m_uiCurrentSize == m_uiAllocatedSize) {
        // A growth step past the count's range would wrap to a smaller block.
        if (m_uiGrowBy > UINT_MAX - m_uiAllocatedSize)
            return false;
        // With the default sizes, the 1025th Add takes the capacity from 1024 to 2048.
        const unsigned int size = m_uiAllocatedSize + m_uiGrowBy;
        void* grown = NiRealloc(m_ppkArray, size_t(size) * sizeof(NiGeometry*));
        if (!grown)
            return false;
        // The member is replaced only after the null check, so the old block is not lost when
        // growth fails.
        m_ppkArray = static_cast<NiGeometry**>(grown);
        m_uiAllocatedSize = size;
    }
    m_ppkArray[m_uiCurrentSize++] = &geometry;
    return true;
}
