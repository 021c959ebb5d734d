// The interfaces keep the table positions the client was built against, and the shared records
// their wire layout.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/PetEngine.h"

namespace {

// A pointer to a virtual member holds 1 + the byte offset of its table entry.
template <typename Member>
std::ptrdiff_t SlotOf(Member member) {
    struct Representation {
        std::uintptr_t ptr;
        std::ptrdiff_t adjust;
    };
    static_assert(sizeof(Member) == sizeof(Representation));
    Representation rep;
    std::memcpy(&rep, &member, sizeof rep);
    EXPECT_EQ(rep.ptr % sizeof(void*), 1u) << "not a virtual member";
    return static_cast<std::ptrdiff_t>((rep.ptr - 1) / sizeof(void*));
}

TEST(ClientInterfaces, OperationsSitAtTheirSlots) {
    EXPECT_EQ(SlotOf(&IServiceInterfaceManager::GetInterface), 2);
    EXPECT_EQ(SlotOf(&IKivLogTrace::Trace), 2);
    EXPECT_EQ(SlotOf(&IActionSystemMgr::OnActorStartMoving), 5);
    EXPECT_EQ(SlotOf(&IActionSystemMgr::OnActorArrived), 6);
    EXPECT_EQ(SlotOf(&IActionSystemMgr::OnActorRotationFinished), 7);
    EXPECT_EQ(SlotOf(&IKivNpcLogicModule::OnNpcArrived), 20);
    EXPECT_EQ(SlotOf(&INavigationSystemMgr::QueryContinue), 1);
    EXPECT_EQ(SlotOf(&INavigationSystemMgr::OnActorArrived), 4);
}

TEST(ClientInterfaces, RecordsHaveTheirWireSizes) {
    EXPECT_EQ(sizeof(ActorKey), 8u);
    EXPECT_EQ(offsetof(ActorKey, type), 4u);
    EXPECT_EQ(sizeof(PathPointList), 4u + 20u * 32u);
    EXPECT_EQ(offsetof(PathPointList, points), 4u);
    EXPECT_EQ(offsetof(PathPoint, length), 16u);
}

// The destructor takes the first two entries (complete and deleting), so slot n is entry n + 1.
TEST(AppInterface, OperationsFollowTheDestructorInSlotOrder) {
    struct Slot {
        std::ptrdiff_t entry;
        int slot;
    };
    const Slot slots[] = {
        {SlotOf(&IApp::Sleep), 1},
        {SlotOf(&IApp::Init), 2},
        {SlotOf(&IApp::Release), 3},
        {SlotOf(&IApp::Resize), 4},
        {SlotOf(&IApp::GetWidth), 5},
        {SlotOf(&IApp::GetHeight), 6},
        {SlotOf(&IApp::TryRestoreDevice), 7},
        {SlotOf(&IApp::IsDeviceLost), 8},
        {SlotOf(&IApp::CreateRaster), 9},
        {SlotOf(&IApp::DestroyRaster), 10},
        {SlotOf(&IApp::CreateCamera), 11},
        {SlotOf(&IApp::GetCamera), 12},
        {SlotOf(&IApp::DestroyCamera), 13},
        {SlotOf(&IApp::CreateWorld), 14},
        {SlotOf(&IApp::GetWorld), 15},
        {SlotOf(&IApp::DestroyWorld), 16},
        {SlotOf(&IApp::SetDataPath), 17},
        {SlotOf(&IApp::GetTime), 18},
        {SlotOf(&IApp::BeginFrame), 19},
        {SlotOf(&IApp::EndFrame), 20},
        {SlotOf(&IApp::NormalizePath), 21},
        {SlotOf(&IApp::GetDataPath), 22},
        {SlotOf(&IApp::GetWorkPath), 23},
        {SlotOf(&IApp::GetCanvas), 24},
        {SlotOf(&IApp::LoadDll), 25},
        {SlotOf(&IApp::FreeDll), 26},
        {SlotOf(&IApp::GetTriangleCount), 27},
        {SlotOf(&IApp::GetFPS), 28},
        {SlotOf(&IApp::SetFPS), 29},
    };
    for (const Slot& s : slots)
        EXPECT_EQ(s.entry, s.slot + 1) << "slot " << s.slot;
}

}  // namespace
