// The interfaces keep the table positions the client was built against, and the shared records
// their wire layout.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/PetEngine.h"
#include "tests/support/VirtualSlot.h"

namespace {

using pettest::SlotOf;

// An operation's table entry and its slot number.
struct Slot {
    std::ptrdiff_t entry;
    int slot;
};

// The destructor takes the first two entries (complete and deleting), so slot n is entry n + 1.
template <size_t N>
void ExpectAfterTheDestructor(const Slot (&slots)[N]) {
    for (const Slot& s : slots)
        EXPECT_EQ(s.entry, s.slot + 1) << "slot " << s.slot;
}

// Numbers are raw table entries counted from 0. Adding, removing or reordering a virtual function
// ahead of one of these shifts its entry and breaks callers built against the old table.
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
    // A 4-byte head and 20 points of 32 bytes make 644 bytes. Together with the offset below this
    // shows that there is no padding before the points or after them.
    EXPECT_EQ(sizeof(PathPointList), 4u + 20u * 32u);
    EXPECT_EQ(offsetof(PathPointList, points), 4u);
    EXPECT_EQ(offsetof(PathPoint, length), 16u);
}

TEST(AppInterface, OperationsFollowTheDestructorInSlotOrder) {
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
    ExpectAfterTheDestructor(slots);
}

TEST(CameraInterface, OperationsFollowTheDestructorInSlotOrder) {
    const Slot slots[] = {
        {SlotOf(&ICamera::GetRaster), 1},
        {SlotOf(&ICamera::BeginRender), 2},
        {SlotOf(&ICamera::Update), 3},
        {SlotOf(&ICamera::EndRender), 4},
        {SlotOf(&ICamera::ClearDepth), 5},
        {SlotOf(&ICamera::RenderWorld), 6},
        {SlotOf(&ICamera::RenderScreenTextures), 7},
        {SlotOf(&ICamera::Reserved8), 8},
        {SlotOf(&ICamera::AddText), 9},
        {SlotOf(&ICamera::AddShadowText), 10},
        {SlotOf(&ICamera::Reserved11), 11},
        {SlotOf(&ICamera::RenderActor), 12},
        {SlotOf(&ICamera::RenderWorldTexts), 13},
        {SlotOf(&ICamera::SetProjection), 14},
        {SlotOf(&ICamera::GetProjection), 15},
        {SlotOf(&ICamera::SetPosition), 16},
        {SlotOf(&ICamera::GetPosition), 17},
        {SlotOf(&ICamera::LookAt), 18},
        {SlotOf(&ICamera::GetDirection), 19},
        {SlotOf(&ICamera::GetUp), 20},
        {SlotOf(&ICamera::LookAtUp), 21},
        {SlotOf(&ICamera::SetTopView), 22},
        {SlotOf(&ICamera::GetTopViewSize), 23},
        {SlotOf(&ICamera::SetTopViewSize), 24},
        {SlotOf(&ICamera::MoveLocal), 25},
        {SlotOf(&ICamera::Rotate), 26},
        {SlotOf(&ICamera::RequestSaveMap), 27},
        {SlotOf(&ICamera::SaveCutMapData), 28},
        {SlotOf(&ICamera::IntersectRayPlane), 29},
        {SlotOf(&ICamera::RenderNavMesh), 30},
        {SlotOf(&ICamera::ShowNavCellIds), 31},
        {SlotOf(&ICamera::GetPickRay), 32},
        {SlotOf(&ICamera::ProjectRayOnLine), 33},
        {SlotOf(&ICamera::ProjectRayOnPlane), 34},
        {SlotOf(&ICamera::SetOrbit), 35},
        {SlotOf(&ICamera::GetOrbit), 36},
        {SlotOf(&ICamera::Follow), 37},
        {SlotOf(&ICamera::SetZoomLimits), 38},
        {SlotOf(&ICamera::ZoomIn), 39},
        {SlotOf(&ICamera::ZoomOut), 40},
        {SlotOf(&ICamera::Reserved41), 41},
        {SlotOf(&ICamera::LoadConfig), 42},
        {SlotOf(&ICamera::WorldToScreen), 43},
    };
    ExpectAfterTheDestructor(slots);
}

TEST(RasterInterface, OperationsFollowTheDestructorInSlotOrder) {
    const Slot slots[] = {
        {SlotOf(&IRaster::BeginRender), 1},
        {SlotOf(&IRaster::EndRender), 2},
        {SlotOf(&IRaster::ShowStats), 3},
    };
    ExpectAfterTheDestructor(slots);
}

// No destructor slot: slot n is entry n.
TEST(CanvasInterface, OperationsSitAtTheirSlots) {
    EXPECT_EQ(SlotOf(&ICanvas::AddFont), 0);
    EXPECT_EQ(SlotOf(&ICanvas::DrawText), 1);
    EXPECT_EQ(SlotOf(&ICanvas::SetBackgroundColor), 2);
    EXPECT_EQ(SlotOf(&ICanvas::AttachTo), 3);
    EXPECT_EQ(SlotOf(&ICanvas::Clear), 4);
    EXPECT_EQ(SlotOf(&ICanvas::GetUIRenderer), 5);
}

// Release and the deleting destructor are ordinary entries, so slot n is entry n.
TEST(UIRendererInterface, OperationsSitAtTheirSlots) {
    struct Slot {
        std::ptrdiff_t entry;
        int slot;
    };
    const Slot slots[] = {
        {SlotOf(&ISimpleInterface::Release), 0},
        {SlotOf(&ISimpleInterface::DeletingDtor), 1},
        {SlotOf(&IUIRenderer::CreateTexture), 2},
        {SlotOf(&IUIRenderer::LoadTexture), 3},
        {SlotOf(&IUIRenderer::CreateRenderTarget), 4},
        {SlotOf(&IUIRenderer::CopyTexture), 5},
        {SlotOf(&IUIRenderer::SetTextureRect), 6},
        {SlotOf(&IUIRenderer::SetTextureTint), 7},
        {SlotOf(&IUIRenderer::WritePixelsRect), 8},
        {SlotOf(&IUIRenderer::WritePixels), 9},
        {SlotOf(&IUIRenderer::ReleaseTexture), 10},
        {SlotOf(&IUIRenderer::FillTexture), 11},
        {SlotOf(&IUIRenderer::TextureHasAlpha), 12},
        {SlotOf(&IUIRenderer::GetTextureHeight), 13},
        {SlotOf(&IUIRenderer::GetTextureWidth), 14},
        {SlotOf(&IUIRenderer::GetPixelValue), 15},
        {SlotOf(&IUIRenderer::GetPixel), 16},
        {SlotOf(&IUIRenderer::Reserved17), 17},
        {SlotOf(&IUIRenderer::Reserved18), 18},
        {SlotOf(&IUIRenderer::Reserved19), 19},
        {SlotOf(&IUIRenderer::AddFont), 20},
        {SlotOf(&IUIRenderer::SetCurrentFont), 21},
        {SlotOf(&IUIRenderer::GetCurrentFont), 22},
        {SlotOf(&IUIRenderer::RemoveFont), 23},
        {SlotOf(&IUIRenderer::SetTextColor), 24},
        {SlotOf(&IUIRenderer::GetTextColor), 25},
        {SlotOf(&IUIRenderer::SetTextBackColor), 26},
        {SlotOf(&IUIRenderer::GetTextBackColor), 27},
        {SlotOf(&IUIRenderer::Reserved28), 28},
        {SlotOf(&IUIRenderer::Reserved29), 29},
        {SlotOf(&IUIRenderer::Reserved30), 30},
        {SlotOf(&IUIRenderer::Reserved31), 31},
        {SlotOf(&IUIRenderer::SetTextAlpha), 32},
        {SlotOf(&IUIRenderer::HasTextColor), 33},
        {SlotOf(&IUIRenderer::DrawText), 34},
        {SlotOf(&IUIRenderer::GetTextExtent), 35},
        {SlotOf(&IUIRenderer::GetFontHeight), 36},
        {SlotOf(&IUIRenderer::Reserved37), 37},
        {SlotOf(&IUIRenderer::Reserved38), 38},
        {SlotOf(&IUIRenderer::QueueTextureDraw), 39},
        {SlotOf(&IUIRenderer::SetClipRect), 40},
        {SlotOf(&IUIRenderer::GetClipRect), 41},
        {SlotOf(&IUIRenderer::EnableClip), 42},
        {SlotOf(&IUIRenderer::IsClipEnabled), 43},
        {SlotOf(&IUIRenderer::SetBlendMode), 44},
        {SlotOf(&IUIRenderer::DrawLine), 45},
        {SlotOf(&IUIRenderer::DrawRect), 46},
        {SlotOf(&IUIRenderer::DrawPolygon), 47},
        {SlotOf(&IUIRenderer::DrawTexture), 48},
        {SlotOf(&IUIRenderer::DrawTextureRect), 49},
        {SlotOf(&IUIRenderer::DrawTextureQuad), 50},
        {SlotOf(&IUIRenderer::BeginFrame), 51},
        {SlotOf(&IUIRenderer::EndFrame), 52},
        {SlotOf(&IUIRenderer::SetScreenSize), 53},
        {SlotOf(&IUIRenderer::Flush), 54},
        {SlotOf(&IUIRenderer::DrawTextEx), 55},
        {SlotOf(&IUIRenderer::Reserved56), 56},
        {SlotOf(&IUIRenderer::Reserved57), 57},
    };
    for (const Slot& s : slots)
        EXPECT_EQ(s.entry, s.slot) << "slot " << s.slot;
}

// The records the GUI library hands over keep their layout: four words, then the row pointer.
TEST(UIRendererInterface, ClientImageKeepsItsLayout) {
    EXPECT_EQ(offsetof(ClientImage, format), 12u);
    EXPECT_EQ(offsetof(ClientImage, pixels), 16u);
}

TEST(WorldInterface, OperationsFollowTheDestructorInSlotOrder) {
    struct Slot {
        std::ptrdiff_t entry;
        int slot;
    };
    const Slot slots[] = {
        {SlotOf(&IWorld::Reserved1), 1},
        {SlotOf(&IWorld::GetNavCellId), 2},
        {SlotOf(&IWorld::PickActor), 3},
        {SlotOf(&IWorld::PickGroundAtScreen), 4},
        {SlotOf(&IWorld::PickActorName), 5},
        {SlotOf(&IWorld::SetAmbientColor), 6},
        {SlotOf(&IWorld::GetAmbientColor), 7},
        {SlotOf(&IWorld::SetDiffuseColor), 8},
        {SlotOf(&IWorld::GetDiffuseColor), 9},
        {SlotOf(&IWorld::SetLightDirection), 10},
        {SlotOf(&IWorld::GetLightDirection), 11},
        {SlotOf(&IWorld::Update), 12},
        {SlotOf(&IWorld::ResetFrameCount), 13},
        {SlotOf(&IWorld::GetFrameCount), 14},
        {SlotOf(&IWorld::AddLogLine), 15},
        {SlotOf(&IWorld::ResetScene), 16},
        {SlotOf(&IWorld::PurgeTagActors), 17},
        {SlotOf(&IWorld::ClearLogLines), 18},
        {SlotOf(&IWorld::ExportMapData), 19},
        {SlotOf(&IWorld::PickTerrain), 20},
        {SlotOf(&IWorld::LoadWorldConfig), 21},
        {SlotOf(&IWorld::LoadModel), 22},
        {SlotOf(&IWorld::GetModelCount), 23},
        {SlotOf(&IWorld::GetModelName), 24},
        {SlotOf(&IWorld::RemoveModel), 25},
        {SlotOf(&IWorld::UpdateScene), 26},
        {SlotOf(&IWorld::SetSkyPosition), 27},
        {SlotOf(&IWorld::SetUserInt0), 28},
        {SlotOf(&IWorld::GetUserInt0), 29},
        {SlotOf(&IWorld::SetUserInt1), 30},
        {SlotOf(&IWorld::GetUserInt1), 31},
        {SlotOf(&IWorld::SetUserInt2), 32},
        {SlotOf(&IWorld::GetUserInt2), 33},
        {SlotOf(&IWorld::GetTime), 34},
        {SlotOf(&IWorld::GetBounds), 35},
        {SlotOf(&IWorld::CreateActor), 36},
        {SlotOf(&IWorld::DestroyActor), 37},
        {SlotOf(&IWorld::FindActor), 38},
        {SlotOf(&IWorld::CreateLayerTexture), 39},
        {SlotOf(&IWorld::DestroyLayerTexture), 40},
        {SlotOf(&IWorld::CreateScreenTexture), 41},
        {SlotOf(&IWorld::DestroyScreenTexture), 42},
        {SlotOf(&IWorld::DrawScreenTextures), 43},
        {SlotOf(&IWorld::SetUserFlag), 44},
        {SlotOf(&IWorld::GetUserFlag), 45},
        {SlotOf(&IWorld::SaveLevel), 46},
        {SlotOf(&IWorld::LoadLevel), 47},
        {SlotOf(&IWorld::SaveTagPoints), 48},
        {SlotOf(&IWorld::LoadTagPoints), 49},
        {SlotOf(&IWorld::ShowMessage), 50},
        {SlotOf(&IWorld::ShowMarker), 51},
        {SlotOf(&IWorld::SetMarkerPosition), 52},
        {SlotOf(&IWorld::SetCurrentActor), 53},
        {SlotOf(&IWorld::PickActorDirect), 54},
        {SlotOf(&IWorld::PickActorWithSubGroup), 55},
        {SlotOf(&IWorld::ShowToggleGroup), 56},
        {SlotOf(&IWorld::CreateToggleActor), 57},
        {SlotOf(&IWorld::DestroyToggleActor), 58},
        {SlotOf(&IWorld::FindToggleActor), 59},
        {SlotOf(&IWorld::CreateTagMarker), 60},
        {SlotOf(&IWorld::MoveActor), 61},
        {SlotOf(&IWorld::DestroyActorByName), 62},
        {SlotOf(&IWorld::CreateOverlayActor), 63},
        {SlotOf(&IWorld::DestroyOverlayActor), 64},
        {SlotOf(&IWorld::MoveOverlayActor), 65},
        {SlotOf(&IWorld::EnableOverlayDraw), 66},
        {SlotOf(&IWorld::DisableOverlayDraw), 67},
        {SlotOf(&IWorld::RefreshNpcTags), 68},
        {SlotOf(&IWorld::SetFogEnabled), 69},
        {SlotOf(&IWorld::FindPath), 70},
    };
    for (const Slot& s : slots)
        EXPECT_EQ(s.entry, s.slot + 1) << "slot " << s.slot;
}

TEST(ScreenTextureInterface, OperationsFollowTheDestructorInSlotOrder) {
    EXPECT_EQ(SlotOf(&IScreenTexture::SetSourceRect), 2);
    EXPECT_EQ(SlotOf(&IScreenTexture::SetScreenRect), 3);
    EXPECT_EQ(SlotOf(&IScreenTexture::SetVisible), 4);
    EXPECT_EQ(SlotOf(&IScreenTexture::IsVisible), 5);
}

TEST(ActorInterface, OperationsFollowTheDestructorInSlotOrder) {
    const Slot slots[] = {
        {SlotOf(&PetActor::SetPosition), 1},
        {SlotOf(&PetActor::SetPositionXYZ), 2},
        {SlotOf(&PetActor::GetPosition), 3},
        {SlotOf(&PetActor::RotateEuler), 4},
        {SlotOf(&PetActor::LookTo), 5},
        {SlotOf(&PetActor::GetRotation), 6},
        {SlotOf(&PetActor::SetRotation), 7},
        {SlotOf(&PetActor::SetYawDegrees), 8},
        {SlotOf(&PetActor::GetScale), 9},
        {SlotOf(&PetActor::SetScale), 10},
        {SlotOf(&PetActor::PickRay), 11},
        {SlotOf(&PetActor::SetModel), 12},
        {SlotOf(&PetActor::SetModelAsync), 13},
        {SlotOf(&PetActor::DistanceTo), 14},
        {SlotOf(&PetActor::PlayDefaultAnimation), 15},
        {SlotOf(&PetActor::StopAnimations), 16},
        {SlotOf(&PetActor::SetDeferDraw), 17},
        {SlotOf(&PetActor::PlayAnimationByID), 18},
        {SlotOf(&PetActor::SetCaption), 19},
        {SlotOf(&PetActor::ShowCaption), 20},
        {SlotOf(&PetActor::SetSubCaption), 21},
        {SlotOf(&PetActor::ShowSubCaption), 22},
        {SlotOf(&PetActor::SetMoveSpeed), 23},
        {SlotOf(&PetActor::GetMoveSpeed), 24},
        {SlotOf(&PetActor::SetNotifyArrival), 25},
        {SlotOf(&PetActor::SetUserWord), 26},
        {SlotOf(&PetActor::SetShadowVisible), 27},
        {SlotOf(&PetActor::AddSkinItem), 28},
        {SlotOf(&PetActor::SetDebugLines), 29},
        {SlotOf(&PetActor::SetNamedLines), 30},
        {SlotOf(&PetActor::AddAdornment), 31},
        {SlotOf(&PetActor::RemoveAdornmentFrom), 32},
        {SlotOf(&PetActor::RemoveAdornment), 33},
        {SlotOf(&PetActor::ShowChild), 34},
        {SlotOf(&PetActor::SetMergedTexture), 35},
        {SlotOf(&PetActor::SetTexture), 36},
        {SlotOf(&PetActor::SetTextureAsync), 37},
        {SlotOf(&PetActor::WalkToScreenPoint), 38},
        {SlotOf(&PetActor::DefaultGenPath2), 39},
        {SlotOf(&PetActor::LongWalkTo), 40},
        {SlotOf(&PetActor::ClearLongPath), 41},
        {SlotOf(&PetActor::CatchUpWalk), 42},
        {SlotOf(&PetActor::IsWalking), 43},
        {SlotOf(&PetActor::StopWalking), 44},
        {SlotOf(&PetActor::Teleport), 45},
        {SlotOf(&PetActor::GetFacing), 46},
        {SlotOf(&PetActor::GetWalkPathInfo), 47},
        {SlotOf(&PetActor::InitializeTrailEffect), 48},
        {SlotOf(&PetActor::SetTagType), 49},
        {SlotOf(&PetActor::GetTagType), 50},
        {SlotOf(&PetActor::SetTagId), 51},
        {SlotOf(&PetActor::GetTagId), 52},
        {SlotOf(&PetActor::SetTagParam), 53},
        {SlotOf(&PetActor::GetTagParam), 54},
        {SlotOf(&PetActor::SetTypeId), 55},
        {SlotOf(&PetActor::GetTypeId), 56},
        {SlotOf(&PetActor::GetAnimTime), 57},
        {SlotOf(&PetActor::SetAnimTime), 58},
        {SlotOf(&PetActor::BindHostObject), 59},
        {SlotOf(&PetActor::UnbindHostObject), 60},
        {SlotOf(&PetActor::SetHighlight), 61},
        {SlotOf(&PetActor::EnableAlphaBlend), 62},
        {SlotOf(&PetActor::SetWireframe), 63},
        {SlotOf(&PetActor::SetHidden), 64},
        {SlotOf(&PetActor::IsHidden), 65},
        {SlotOf(&PetActor::HasTorsoAnchor), 66},
        {SlotOf(&PetActor::GetTorsoAnchor), 67},
        {SlotOf(&PetActor::ProjectToGround), 68},
        {SlotOf(&PetActor::IsReady), 69},
        {SlotOf(&PetActor::GetBound), 70},
        {SlotOf(&PetActor::Show), 71},
        {SlotOf(&PetActor::Update), 72},
    };
    ExpectAfterTheDestructor(slots);
}

// The record GetWalkPathInfo fills in the client's memory.
TEST(ActorInterface, WalkPathInfoKeepsItsLayout) {
    EXPECT_EQ(offsetof(WalkPathInfo, first), 0u);
    EXPECT_EQ(offsetof(WalkPathInfo, first.cell), 12u);
    EXPECT_EQ(offsetof(WalkPathInfo, last), 16u);
    EXPECT_EQ(offsetof(WalkPathInfo, last.cell), 28u);
    EXPECT_EQ(offsetof(WalkPathInfo, count), 32u);
    EXPECT_EQ(offsetof(WalkPathInfo, points), 36u);
    EXPECT_EQ(sizeof(WalkPathInfo), 36u + 16u * 32u);
}

}  // namespace
