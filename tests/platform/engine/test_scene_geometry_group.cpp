// Geometry groups hold the data put in them, each once, for as long as the group lives.

#include "platform/engine/core/NiInit.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/scene/NiGeometryGroupManager.h"
#include "platform/engine/scene/NiTriShapeData.h"

#include <gtest/gtest.h>

namespace {

// Checks group creation, membership and lifetime through reference counts. The fixture starts the
// engine before each test and shuts it down afterwards, so every engine object has to be released
// inside the test body.
class GeometryGroupTest : public ::testing::Test {
protected:
    void SetUp() override { NiInit(); }
    void TearDown() override { NiShutdown(); }
};

// Returns one triangle with no reference held on it, so the caller must put it in a smart pointer.
NiTriShapeData* MakeData() {
    NiPoint3* vertices = NiAlloc<NiPoint3>(3);
    unsigned short* triangles = NiAlloc<unsigned short>(3);
    for (unsigned short i = 0; i < 3; ++i) {
        vertices[i] = NiPoint3(float(i), 0.0f, 0.0f);
        triangles[i] = i;
    }
    return new NiTriShapeData(3, vertices, nullptr, nullptr, nullptr, 0, 1, triangles);
}

TEST_F(GeometryGroupTest, AGroupHoldsItsDataOnceUntilItGoes) {
    for (unsigned int kind = 0; kind <= 2; ++kind)
        EXPECT_EQ(NiGeometryGroupPtr(NiGeometryGroupManager::CreateGroup(kind))->GetKind(), kind);
    // Kinds run from 0 to 2, and an unknown kind gives null instead of a group.
    EXPECT_EQ(NiGeometryGroupManager::CreateGroup(3), nullptr);

    NiGeometryGroupPtr group = NiGeometryGroupManager::CreateGroup(NiGeometryGroupManager::DYNAMIC);
    NiGeometryDataPtr data = MakeData();
    EXPECT_FALSE(NiGeometryGroupManager::AddObjectToGroup(group, nullptr));
    EXPECT_FALSE(NiGeometryGroupManager::AddObjectToGroup(nullptr, data));
    ASSERT_TRUE(NiGeometryGroupManager::AddObjectToGroup(group, data));
    // Adding the same data again succeeds but changes nothing: one object, and two references, the
    // local pointer's and the group's.
    ASSERT_TRUE(NiGeometryGroupManager::AddObjectToGroup(group, data));
    EXPECT_EQ(group->GetObjectCount(), 1u);
    EXPECT_TRUE(group->Contains(data));
    EXPECT_EQ(data->GetRefCount(), 2u);

    const NiGeometryData* kept = data;
    data = nullptr;
    EXPECT_TRUE(group->Contains(kept)) << "the group's reference keeps the data";
    // The group is now the sole holder of the data, so releasing it removes two objects.
    const unsigned int before = NiRefObject::GetTotalObjectCount();
    group = nullptr;
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), before - 2) << "the group and its data are gone";
}

}  // namespace
