#pragma once
// The geometry a cull found visible, in the order found. It grows by its growth step when full and
// holds no references: the scene keeps the geometry alive while the array is drawn.

class NiGeometry;

class NiVisibleArray {
public:
    static constexpr unsigned int DEFAULT_MAX_SIZE = 1024;
    static constexpr unsigned int DEFAULT_GROW_BY = 1024;

    explicit NiVisibleArray(unsigned int maxSize = DEFAULT_MAX_SIZE, unsigned int growBy = DEFAULT_GROW_BY);
    ~NiVisibleArray();
    NiVisibleArray(const NiVisibleArray&) = delete;
    NiVisibleArray& operator=(const NiVisibleArray&) = delete;

    // False when the array could not grow; the geometry is then left out.
    bool Add(NiGeometry& geometry);
    void RemoveAll() { m_uiCurrentSize = 0; }
    unsigned int GetCount() const { return m_uiCurrentSize; }
    // Null past the count.
    NiGeometry* GetAt(unsigned int index) const { return index < m_uiCurrentSize ? m_ppkArray[index] : nullptr; }
    unsigned int GetAllocatedSize() const { return m_uiAllocatedSize; }
    unsigned int GetGrowBy() const { return m_uiGrowBy; }

private:
    NiGeometry** m_ppkArray = nullptr;
    unsigned int m_uiCurrentSize = 0;
    unsigned int m_uiAllocatedSize = 0;
    unsigned int m_uiGrowBy;
};
