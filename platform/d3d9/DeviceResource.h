// Reference counting shared by the device's resources: each holds a reference to its device, and
// the device counts them (default-pool ones apart) for Reset.
#pragma once

#include "platform/d3d9/Device.h"

template <class Interface>
class DeviceResource : public Interface {
public:
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetDevice(IDirect3DDevice9** device) override {
        if (!device)
            return D3DERR_INVALIDCALL;
        device_->AddRef();
        *device = device_;
        return D3D_OK;
    }
    Device* Owner() const { return device_; }
    D3DPOOL Pool() const { return pool_; }

protected:
    DeviceResource(Device* device, D3DPOOL pool) : device_(device), pool_(pool) {
        device_->AddRef();
        device_->OnResourceCreated(pool_ == D3DPOOL_DEFAULT);
    }
    ~DeviceResource() override {
        device_->OnResourceDestroyed(pool_ == D3DPOOL_DEFAULT);
        device_->Release();
    }

private:
    Device* device_;
    D3DPOOL pool_;
    ULONG refs_ = 1;
};
