#pragma once
// A sorter that draws opaque geometry at once and keeps blending geometry for the end of the scene,
// where it is sorted by depth along the camera's viewing direction and drawn farthest first.

#include "platform/engine/renderer/NiAccumulator.h"

#include <vector>

class NiGeometry;

class NiBackToFrontAccumulator : public NiAccumulator {
    NiDeclareRTTI;

public:
    NiBackToFrontAccumulator();
    ~NiBackToFrontAccumulator() override;

    // Sort, then each queued geometry's immediate draw from the last sorted item to the first (in
    // queue order when the arrays could not hold the queue); the queue is emptied and the camera
    // forgotten.
    void FinishAccumulating() override;
    // Queues each geometry whose alpha property blends and draws every other one at once.
    void RegisterObjectArray(NiVisibleArray& array) override;

protected:
    // Fills the first n entries of the item and depth arrays (n the queue's size) with the queue in order, each depth
    // the centre of the world bound along the camera's viewing direction (its world x axis), and sorts them ascending.
    virtual void Sort();
    // Sorts m_ppkItems[left .. right] and m_pfDepths alongside by ascending depth (quicksort).
    void SortObjectsByDepth(int left, int right);
    // Grows both arrays to at least count entries (reallocated only when smaller); false when the
    // memory cannot be had, leaving the arrays as they were.
    bool ReserveItems(unsigned int count);
    void CopyMembers(NiBackToFrontAccumulator* dest, NiCloningProcess& cloning);

    // The geometry queued this scene, in registration order.
    std::vector<NiGeometry*> m_kQueue;
    // Item and depth arrays of the sort; they keep their size from scene to scene. Engine blocks.
    NiGeometry** m_ppkItems = nullptr;
    float* m_pfDepths = nullptr;
    unsigned int m_uiMaxItems = 0;
};

NiSmartPointer(NiBackToFrontAccumulator);
