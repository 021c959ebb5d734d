// Device creation, presentation, the lost and reset cycle, state blocks and counters.
#include "DeviceTestFixture.h"

#include <cstring>

namespace {

using d3d9test::GetDeviceCounters;

// The clear colour and the single white pixel differ, so reading index 0 and an index further in
// shows both the frame's contents and its row-major order from the top. Comparisons mask with
// 0xFFFFFF, which leaves the alpha byte out of the check.
TEST_F(DeviceTest, PresentStoresTheFrameForTheWindow) {
    Use2D();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.f, 0);
    FillPixels(0, 0, 1, 1, 0xFFFFFFFF);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    std::vector<uint32_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadWindowFrame(window, frame, w, h));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    EXPECT_EQ(frame[0] & 0xFFFFFF, 0xFFFFFFu);  // the top-left pixel is the first
    EXPECT_EQ(frame[5 * kWidth + 5] & 0xFFFFFF, 0x204060u);
    // Only a present that succeeded is counted; the two tests that present to a bad window or a
    // lost device expect 0 here.
    EXPECT_EQ(GetDeviceCounters(device).presents, 1);
}

// Covers two kinds of bad handle: one that named a window until it was destroyed, and one made
// from a plain number. Both are refused before any frame is stored, so ReadWindowFrame finds
// nothing for either.
TEST_F(DeviceTest, PresentToAWindowThatDoesNotExistFails) {
    Use2D();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.f, 0);
    HWND gone = CreateHostWindow("gone", kWidth, kHeight, false);
    ASSERT_NE(gone, nullptr);
    DestroyHostWindow(gone);
    for (HWND target : {gone, reinterpret_cast<HWND>(0x7654321)}) {
        EXPECT_EQ(device->Present(nullptr, nullptr, target, nullptr), D3DERR_INVALIDCALL);
        std::vector<uint32_t> frame;
        int w = 0, h = 0;
        EXPECT_FALSE(ReadWindowFrame(target, frame, w, h));
    }
    EXPECT_EQ(GetDeviceCounters(device).presents, 0);
    // The device's own window still takes its frames.
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The count goes from 0 to 1, so the two refused presents neither counted nor left the device
    // unable to present.
    EXPECT_EQ(GetDeviceCounters(device).presents, 1);
}

// The fixture's params already hold the window's client size when the test starts. Reset then
// takes an explicit 24 by 10, and both the viewport and the back buffer must follow it.
TEST_F(DeviceTest, BackBufferTakesTheClientSizeAndResetResizesIt) {
    EXPECT_EQ(params.BackBufferWidth, static_cast<UINT>(kWidth));
    EXPECT_EQ(params.BackBufferHeight, static_cast<UINT>(kHeight));
    D3DPRESENT_PARAMETERS wider = params;
    wider.BackBufferWidth = 24;
    wider.BackBufferHeight = 10;
    ASSERT_EQ(device->Reset(&wider), D3D_OK);
    D3DVIEWPORT9 viewport{};
    device->GetViewport(&viewport);
    // No SetViewport call comes before this, so the 24 by 10 viewport is the work of Reset itself,
    // which makes it cover the whole new back buffer.
    EXPECT_EQ(viewport.Width, 24u);
    EXPECT_EQ(viewport.Height, 10u);
    UINT w = 0, h = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(d3d9test::ReadBackBuffer(device, pixels, w, h));
    EXPECT_EQ(w, 24u);
    EXPECT_EQ(h, 10u);
    EXPECT_EQ(GetDeviceCounters(device).resets, 1);
}

// Walks one device through the whole cycle: lost at a present, polled until it can be reset,
// refused while default-pool objects live, reset, then used again. The order matters, because each
// poll and each release moves the device or its counters on to the state the next line expects.
TEST_F(DeviceTest, LostResetAndRestoredCycle) {
    // A state block and a default-pool texture, as an application holds them.
    IDirect3DStateBlock9* block = nullptr;
    ASSERT_EQ(device->CreateStateBlock(D3DSBT_ALL, &block), D3D_OK);
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr),
              D3D_OK);
    IDirect3DTexture9* managed = MakeTexture(2, 2, {0xFF112233, 0xFF112233, 0xFF112233, 0xFF112233});
    // The two are the state block and the render target. A state block counts as a default-pool
    // object here, while the managed texture does not and may stay alive across the reset.
    EXPECT_EQ(GetDeviceCounters(device).liveDefaultPool, 2);

    // The loss is armed for the first present from here and is not in force yet, which is why the
    // next poll still answers D3D_OK.
    d3d9test::LoseDeviceAtNextPresent(device, 1);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    // The second present fails as well: the loss lasts until a successful Reset and is not a
    // one-time error.
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(GetDeviceCounters(device).presents, 0);

    // While lost, drawing and state calls succeed and change no pixel.
    Use2D();
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.f, 0), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    ScreenVertex quad[4];
    Rect(quad, 0, 0, 16, 16, 0xFFFFFFFF);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex)), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    // Both the white clear and the white rectangle cover pixel (3, 3), so a black result means
    // that neither reached the back buffer although each call returned D3D_OK.
    EXPECT_EQ(Pixel(3, 3) & 0xFFFFFF, 0u);

    // Not yet resettable, then resettable; a reset fails while default-pool objects live.
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    // The answer changes with polling: the first poll after the loss says lost, the second says a
    // reset is now possible. An extra TestCooperativeLevel call above this line would shift both
    // expectations.
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    D3DPRESENT_PARAMETERS pp = params;
    EXPECT_EQ(device->Reset(&pp), D3DERR_INVALIDCALL);
    // A refused reset does not send the device back to the lost state, so the caller can release
    // its objects and try again.
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    block->Release();
    // The live count has dropped from 2 to 1, and one remaining object is enough for the reset to
    // be refused.
    EXPECT_EQ(device->Reset(&pp), D3DERR_INVALIDCALL);
    target->Release();
    EXPECT_EQ(GetDeviceCounters(device).liveDefaultPool, 0);
    ASSERT_EQ(device->Reset(&pp), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    // The two failures are the attempts made with two objects and with one object alive. Refused
    // and successful resets are counted apart.
    EXPECT_EQ(GetDeviceCounters(device).failedResets, 2);
    EXPECT_EQ(GetDeviceCounters(device).resets, 1);

    // Restored: the managed texture survived, states are back at their defaults, objects come back.
    DWORD lighting = 0;
    // This is read before the next Use2D call, so the value comes from the reset alone. Direct3D 9
    // starts with lighting on.
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, static_cast<DWORD>(TRUE));
    ASSERT_EQ(device->CreateStateBlock(D3DSBT_ALL, &block), D3D_OK);
    ASSERT_EQ(device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr),
              D3D_OK);
    Use2D();
    device->SetTexture(0, managed);
    // SELECTARG1 passes on the first colour argument, which is the texture by default. The white
    // fill therefore shows 0x112233 only if the managed texture still has its texels.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    FillPixels(0, 0, 16, 16, 0xFFFFFFFF);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(Pixel(3, 3) & 0xFFFFFF, 0x112233u);
    device->SetTexture(0, nullptr);
    block->Release();
    target->Release();
    managed->Release();
}

// Each Reset call consumes one scripted result in order. A scripted failure leaves the device
// lost, and the scripted D3D_OK ends the loss.
TEST_F(DeviceTest, ScriptedResetResults) {
    d3d9test::LoseDeviceNow(device);
    d3d9test::ScriptResetResults(device, {D3DERR_DEVICELOST, D3DERR_DRIVERINTERNALERROR, D3D_OK});
    D3DPRESENT_PARAMETERS pp = params;
    EXPECT_EQ(device->Reset(&pp), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Reset(&pp), D3DERR_DRIVERINTERNALERROR);
    EXPECT_TRUE(d3d9test::IsDeviceLost(device));
    EXPECT_EQ(device->Reset(&pp), D3D_OK);
    EXPECT_FALSE(d3d9test::IsDeviceLost(device));
    // Past the script, resets behave as usual; a failed reset leaves the device needing one.
    d3d9test::FailNextReset(device);
    EXPECT_EQ(device->Reset(&pp), D3DERR_DEVICELOST);
    // After a failed reset the first poll already says that a reset is needed, with no
    // D3DERR_DEVICELOST before it, unlike the loss at a present in LostResetAndRestoredCycle.
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->Reset(&pp), D3D_OK);
}

// Here the loss comes from the window's display and not from a call on the device. While the
// display is away polling does not help; once it is back the device can be reset, but it stays
// unusable for presenting until that reset is done.
TEST_F(DeviceTest, LosesItsDisplayAndIsResetOnceItIsBack) {
    std::vector<uint32_t> frame;
    int width = 0, height = 0;
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    ASSERT_TRUE(ReadWindowFrame(window, frame, width, height));
    // Copied because frame is filled again by later reads; this is the picture the window must
    // still show after the failed presents.
    const std::vector<uint32_t> shown = frame;

    // Nothing is known until a present meets the lost display; then the device stays lost, nothing
    // reaches the window and no reset takes while the display is away.
    ASSERT_TRUE(SetHostWindowDisplayLost(window, true));
    EXPECT_TRUE(IsHostWindowDisplayLost(window));
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    Use2D();
    FillPixels(0, 0, 16, 16, 0xFFFF0000);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_TRUE(d3d9test::IsDeviceLost(device));
    D3DPRESENT_PARAMETERS pp = params;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Three rounds show that repeated polling never reaches D3DERR_DEVICENOTRESET while the
        // display is away. In LostResetAndRestoredCycle the second poll was enough.
        EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
        EXPECT_EQ(device->Reset(&pp), D3DERR_DEVICELOST);
        EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    }
    ASSERT_TRUE(ReadWindowFrame(window, frame, width, height));
    // The red fill was presented only after the display had gone, so the window must still hold
    // the earlier frame unchanged.
    EXPECT_EQ(frame, shown);
    // One failed reset for each of the three rounds; the failed presents do not add to this
    // counter.
    EXPECT_EQ(GetDeviceCounters(device).failedResets, 3);

    ASSERT_TRUE(SetHostWindowDisplayLost(window, false));
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // The return of the display does not restore the device by itself: presents keep failing until
    // Reset succeeds.
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    ASSERT_EQ(device->Reset(&pp), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    Use2D();
    FillPixels(0, 0, 16, 16, 0xFF00FF00);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    ASSERT_TRUE(ReadWindowFrame(window, frame, width, height));
    // Index 5 * 16 + 5 = 85 is column 5 of row 5 in a frame 16 pixels wide. The tolerance of 0
    // asks for an exact match.
    EXPECT_TRUE(ColorNear(frame[5 * 16 + 5], 0xFF00FF00, 0));

    // A reset while the display is away fails even on a device not yet known lost, and leaves it lost.
    ASSERT_TRUE(SetHostWindowDisplayLost(window, true));
    EXPECT_EQ(device->Reset(&pp), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    ASSERT_TRUE(SetHostWindowDisplayLost(window, false));
    EXPECT_EQ(device->Reset(&pp), D3D_OK);
    // A null window is refused by the setter and reported as not lost by the query.
    EXPECT_FALSE(SetHostWindowDisplayLost(nullptr, true));
    EXPECT_FALSE(IsHostWindowDisplayLost(nullptr));
}

// Creating a block already captures the current states, so Apply can follow without a Capture.
// Each check changes the state between capture and apply; otherwise it would pass even if Apply
// did nothing.
TEST_F(DeviceTest, StateBlockCapturesAndApplies) {
    IDirect3DStateBlock9* block = nullptr;
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    ASSERT_EQ(device->CreateStateBlock(D3DSBT_ALL, &block), D3D_OK);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    ASSERT_EQ(block->Apply(), D3D_OK);
    DWORD value = 0;
    device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DZB_FALSE));
    device->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    // Stage 1 is used, so the block has to hold states for stages beyond the first.
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_ADD));
    // Capture takes the values of now.
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    ASSERT_EQ(block->Capture(), D3D_OK);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    block->Apply();
    device->GetRenderState(D3DRS_FOGENABLE, &value);
    // The block was created before fog was turned on, so TRUE can only come from the later
    // Capture, which replaced the stored value.
    EXPECT_EQ(value, static_cast<DWORD>(TRUE));
    // A texture released while a block holds it is forgotten by the block too.
    IDirect3DTexture9* texture = MakeTexture(1, 1, {0xFFFFFFFF});
    device->SetTexture(0, texture);
    block->Capture();
    texture->Release();
    block->Apply();
    // Starts as a non-null dummy value that is never dereferenced. A null result therefore shows
    // that GetTexture wrote it, and that Apply did not bring back the released texture.
    IDirect3DBaseTexture9* bound = reinterpret_cast<IDirect3DBaseTexture9*>(1);
    device->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
    block->Release();
    // Not every block type is accepted: D3DSBT_ALL works above, while D3DSBT_PIXELSTATE is
    // refused.
    EXPECT_EQ(device->CreateStateBlock(D3DSBT_PIXELSTATE, &block), D3DERR_INVALIDCALL);
}

// Child objects hold a reference on their device, so the device outlives the caller's own Release
// and goes away with the last child.
TEST_F(DeviceTest, ReferencesKeepTheDeviceAlive) {
    IDirect3DTexture9* texture = MakeTexture(1, 1, {0xFFFFFFFF});
    IDirect3DSurface9* backBuffer = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    // A reset fails while the back buffer is held.
    D3DPRESENT_PARAMETERS pp = params;
    EXPECT_EQ(device->Reset(&pp), D3DERR_INVALIDCALL);
    // Repeated to show that a refused reset does not drop the caller's hold on the back buffer, so
    // the next attempt is refused for the same reason.
    EXPECT_EQ(device->Reset(&pp), D3DERR_INVALIDCALL);
    EXPECT_GT(device->Release(), 0u);  // the texture and the back buffer still hold it
    // The test has given up its reference, so the pointer must not be used from here on.
    device = nullptr;
    EXPECT_EQ(d3d9test::LiveDeviceCount(), 1);
    backBuffer->Release();
    D3DSURFACE_DESC desc{};
    // The texture is now the only thing keeping the device alive, and it must still answer calls.
    EXPECT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(d3d9test::LiveDeviceCount(), 0);
}

// Each round uses a different width (8, 9, 10) and a slightly different colour, so a size or frame
// left over from an earlier device would fail the checks.
TEST(DeviceCycles, SeveralDevicesOneAfterAnother) {
    for (int cycle = 0; cycle < 3; ++cycle) {
        HWND window = CreateHostWindow("cycle", 8 + cycle, 8, false);
        IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        D3DPRESENT_PARAMETERS pp = pettest::HeadlessPresentParameters(window);
        IDirect3DDevice9* device = nullptr;
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &pp, &device), D3D_OK);
        // CreateDevice writes the window's client width back into the parameters.
        EXPECT_EQ(pp.BackBufferWidth, static_cast<UINT>(8 + cycle));
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00 + cycle, 1.f, 0), D3D_OK);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        std::vector<uint32_t> frame;
        int w = 0, h = 0;
        ASSERT_TRUE(ReadWindowFrame(window, frame, w, h));
        // The cycle number lands in the blue byte: 0x00FF00, 0x00FF01, then 0x00FF02.
        EXPECT_EQ(frame[0] & 0xFFFFFF, 0x00FF00u + cycle);
        EXPECT_EQ(device->Release(), 0u);
        d3d->Release();
        DestroyHostWindow(window);
    }
    EXPECT_EQ(d3d9test::LiveDeviceCount(), 0);
}

// Calls to the two devices are interleaved, so a state, texture or target shared between them
// would show up in one of the frames.
TEST(DeviceCycles, TwoDevicesAtOnceKeepTheirOwnState) {
    HWND windows[2] = {CreateHostWindow("first", 8, 8, false), CreateHostWindow("second", 8, 8, false)};
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* devices[2] = {};
    for (int i = 0; i < 2; ++i) {
        D3DPRESENT_PARAMETERS pp = pettest::HeadlessPresentParameters(windows[i]);
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, windows[i], 0, &pp, &devices[i]), D3D_OK);
    }
    // A texture of the first device, made while the second was the last one used.
    devices[1]->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.f, 0);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(devices[0]->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    *static_cast<uint32_t*>(locked.pBits) = 0xFF00FF00;
    texture->UnlockRect(0);
    devices[0]->SetRenderState(D3DRS_LIGHTING, FALSE);
    devices[0]->SetFVF(kScreenFvf);
    devices[0]->SetTexture(0, texture);
    devices[0]->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Direct3D 9 puts pixel centres at whole coordinates. Edges at -0.5 and 7.5 therefore enclose
    // centres 0 to 7 and cover the 8 by 8 target exactly.
    const ScreenVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                  {7.5f, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                                  {7.5f, 7.5f, 0, 1, 0xFFFFFFFF, 1, 1},
                                  {-0.5f, 7.5f, 0, 1, 0xFFFFFFFF, 0, 1}};
    ASSERT_EQ(devices[0]->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex)), D3D_OK);
    devices[1]->SetRenderState(D3DRS_LIGHTING, FALSE);
    devices[1]->SetFVF(kScreenFvf);
    // One triangle of the fan uses only the first three corners: top left, top right and bottom
    // right. The lower left half keeps the blue clear colour.
    ASSERT_EQ(devices[1]->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 1, quad, sizeof(ScreenVertex)), D3D_OK);
    // The first device is green at both points because its texture covers the full quad. The
    // second has no texture, so it is white inside its triangle and blue outside it.
    const uint32_t expected[2][2] = {{0x00FF00, 0x00FF00}, {0xFFFFFF, 0x0000FF}};  // top-left, bottom-left
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(devices[i]->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        std::vector<uint32_t> frame;
        int w = 0, h = 0;
        ASSERT_TRUE(ReadWindowFrame(windows[i], frame, w, h));
        // Index 1 * 8 + 4 is column 4 of row 1, inside the second device's triangle; 7 * 8 + 1
        // below is column 1 of row 7, outside it.
        EXPECT_EQ(frame[1 * 8 + 4] & 0xFFFFFF, expected[i][0]) << i;
        EXPECT_EQ(frame[7 * 8 + 1] & 0xFFFFFF, expected[i][1]) << i;
    }
    devices[0]->SetTexture(0, nullptr);
    // The texture holds a reference on the first device, so it has to go before the Release calls
    // below can return 0.
    texture->Release();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(devices[i]->Release(), 0u);
        DestroyHostWindow(windows[i]);
    }
    d3d->Release();
}

// Forced failures are counted per kind of object and used up one per creation call, after which
// creation works again. Bad arguments are refused with D3DERR_INVALIDCALL, whereas a forced
// resource failure reports D3DERR_OUTOFVIDEOMEMORY.
TEST(DeviceCycles, CreationFailures) {
    HWND window = CreateHostWindow("failures", 8, 8, false);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    // No device window of its own, so that a missing focus window leaves the device none.
    D3DPRESENT_PARAMETERS pp = pettest::HeadlessPresentParameters(nullptr);
    IDirect3DDevice9* device = nullptr;
    d3d9test::FailNextCreations(d3d9test::Creation::Device, 1);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &pp, &device), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &pp, &device), D3DERR_INVALIDCALL);
    // The same parameters succeed once a focus window is given, so the refusal just before was due
    // to the missing window alone.
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &pp, &device), D3D_OK);

    IDirect3DTexture9* texture = nullptr;
    IDirect3DSurface9* surface = nullptr;
    d3d9test::FailNextCreations(d3d9test::Creation::Texture, 2);
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3DERR_OUTOFVIDEOMEMORY);
    // The third call succeeds because the count of 2 has been used up.
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    texture->Release();
    d3d9test::FailNextCreations(d3d9test::Creation::RenderTarget, 1);
    EXPECT_EQ(device->CreateRenderTarget(4, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &surface, nullptr),
              D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(surface, nullptr);
    // Bad arguments.
    EXPECT_EQ(device->CreateTexture(0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_P8, D3DPOOL_MANAGED, &texture, nullptr), D3DERR_INVALIDCALL);
    // A block-compressed format cannot be a render target; the next case shows that a render
    // target cannot live in the managed pool either.
    EXPECT_EQ(device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_DXT1, D3DPOOL_DEFAULT, &texture, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(
        device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
        D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateTexture(20000, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3DERR_INVALIDCALL);
    // 70000 * 70000 is 4,900,000,000 pixels, more than 32 bits can hold even before multiplying by
    // the bytes per pixel. The request must be refused, not allocated with a wrapped size.
    EXPECT_EQ(device->CreateOffscreenPlainSurface(70000, 70000, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr),
              D3DERR_INVALIDCALL);
    // No failed creation left an object behind, and the one texture that was made has been
    // released.
    EXPECT_EQ(d3d9test::GetDeviceCounters(device).liveResources, 0);
    EXPECT_EQ(device->Release(), 0u);
    d3d->Release();
    DestroyHostWindow(window);
}

TEST_F(DeviceTest, RecorderLogsStateCallsAndVertices) {
    // The recorder functions take no device, so the log is shared. Clearing it first keeps calls
    // from elsewhere out of the count below.
    d3d9test::ClearRecordedCalls();
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);  // not recording yet
    d3d9test::StartRecording();
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    // Four different numbers make swapped or missing arguments visible. The depth range is not
    // part of the recorded arguments.
    const D3DVIEWPORT9 viewport = {1, 2, 3, 4, 0.f, 1.f};
    device->SetViewport(&viewport);
    device->SetFVF(kScreenFvf);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    ScreenVertex quad[4];
    Rect(quad, 0, 0, 4, 4, 0xFF00FF00);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex));
    d3d9test::StopRecording();
    device->SetFVF(0);
    const std::vector<d3d9test::RecordedCall> calls = d3d9test::RecordedCalls();
    // Five calls fall between start and stop. The SetRenderState before and the SetFVF(0) after
    // must not appear.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].name, "SetRenderState");
    EXPECT_EQ(calls[0].args, (std::vector<int64_t>{D3DRS_ZENABLE, D3DZB_TRUE}));
    EXPECT_EQ(calls[1].name, "SetViewport");
    EXPECT_EQ(calls[1].args, (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(calls[2].args, (std::vector<int64_t>{kScreenFvf}));
    EXPECT_EQ(calls[3].args, (std::vector<int64_t>{1, D3DTSS_COLOROP, D3DTOP_MODULATE}));
    EXPECT_EQ(calls[4].name, "DrawPrimitiveUP");
    // A fan of 2 triangles has 2 + 2 = 4 vertices, the whole array. The size is asserted first
    // because memcmp reads that many bytes from the recorded data.
    ASSERT_EQ(calls[4].data.size(), sizeof quad);
    EXPECT_EQ(std::memcmp(calls[4].data.data(), quad, sizeof quad), 0);
    d3d9test::ClearRecordedCalls();
}

}  // namespace
