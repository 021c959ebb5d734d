// Direct3DCreate9 and the factory of devices.
#include "platform/d3d9/Device.h"
#include "platform/d3d9/DeviceHooks.h"

namespace {

// The count starts at one, so the caller of Direct3DCreate9 already owns a reference. The private
// destructor leaves the final Release as the way to destroy the object.
class Direct3D9 final : public IDirect3D9 {
public:
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* pp, IDirect3DDevice9** device) override {
        // These checks come before any write, so a rejected call leaves *device as it was; a
        // failure further down leaves it null.
        if (!pp || !device || adapter != D3DADAPTER_DEFAULT)
            return D3DERR_INVALIDCALL;
        *device = nullptr;
        // Asked only after the arguments pass, so an invalid call does not use up a pending test
        // failure.
        if (d3d9detail::ConsumeCreationFailure(d3d9test::Creation::Device))
            return D3DERR_NOTAVAILABLE;
        Device* made = nullptr;
        const HRESULT result = Device::Create(this, focusWindow, *pp, &made);
        if (SUCCEEDED(result)) {
            // As Direct3D: the chosen sizes and formats are written back.
            const D3DPRESENT_PARAMETERS& chosen = made->Params();
            // The caller's structure is touched only on success; after a failure it still holds
            // the values it asked for.
            pp->BackBufferWidth = chosen.BackBufferWidth;
            pp->BackBufferHeight = chosen.BackBufferHeight;
            pp->BackBufferFormat = chosen.BackBufferFormat;
            pp->BackBufferCount = chosen.BackBufferCount;
            *device = made;
        }
        return result;
    }

    UINT GetAdapterCount() override { return 1; }

private:
    ~Direct3D9() override = default;
    ULONG refs_ = 1;
};

}  // namespace

extern "C" IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION)
        return nullptr;
    return new Direct3D9;
}
