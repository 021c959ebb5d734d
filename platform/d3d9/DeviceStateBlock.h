// A saved copy of the device's recorded state.
#pragma once

#include "platform/d3d9/DeviceResource.h"

class StateBlock final : public DeviceResource<IDirect3DStateBlock9> {
public:
    explicit StateBlock(Device* device);
    HRESULT Capture() override;
    HRESULT Apply() override;
    DeviceState& Saved() { return saved_; }

private:
    ~StateBlock() override;
    DeviceState saved_;
};
