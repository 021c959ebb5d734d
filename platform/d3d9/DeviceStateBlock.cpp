#include "platform/d3d9/DeviceStateBlock.h"

// State blocks are default-pool objects: a Reset fails while one lives.
StateBlock::StateBlock(Device* device) : DeviceResource(device, D3DPOOL_DEFAULT), saved_(device->State()) {
    device->AddStateBlock(this);
}

StateBlock::~StateBlock() { Owner()->RemoveStateBlock(this); }

HRESULT StateBlock::Capture() {
    saved_ = Owner()->State();
    return D3D_OK;
}

HRESULT StateBlock::Apply() {
    Owner()->LoadState(saved_);
    return D3D_OK;
}
