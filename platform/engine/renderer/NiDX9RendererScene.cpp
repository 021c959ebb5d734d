// Cameras and scenes: the current camera's view, projection and viewport, culling a scene into a
// visible array and drawing the array through the sorter.

#include "platform/engine/renderer/NiDX9Renderer.h"

#include "platform/engine/renderer/NiAccumulator.h"
#include "platform/engine/renderer/NiDX9RendererHookState.h"
#include "platform/engine/renderer/NiRenderTargetGroup.h"
#include "platform/engine/scene/NiCamera.h"
#include "platform/engine/scene/NiCullingProcess.h"
#include "platform/engine/scene/NiGeometry.h"
#include "platform/engine/scene/NiVisibleArray.h"

#include <algorithm>
#include <cmath>

void NiDX9Renderer::SetCameraData(NiCamera* camera) {
    NiDX9RendererHooks::RecordDraw(NiDX9RendererTestDraw::SET_CAMERA, camera, camera ? camera->GetName() : nullptr);
    m_pkCurrentCamera = camera;
    m_spCurrentCameraHold = camera;
    if (!camera || !m_pkD3DDevice9)
        return;

    // View: camera right, up and direction become the device's x, y and z.
    const NiTransform& world = camera->GetWorldTransform();
    const NiPoint3 axes[3] = {world.m_Rotate.GetCol(2), world.m_Rotate.GetCol(1), world.m_Rotate.GetCol(0)};
    const NiPoint3& eye = world.m_Translate;
    D3DMATRIX view{};
    for (int axis = 0; axis < 3; ++axis) {
        view.m[0][axis] = axes[axis].x;
        view.m[1][axis] = axes[axis].y;
        view.m[2][axis] = axes[axis].z;
        view.m[3][axis] = -(eye.x * axes[axis].x + eye.y * axes[axis].y + eye.z * axes[axis].z);
        m_kInverseView.m[axis][0] = axes[axis].x;
        m_kInverseView.m[axis][1] = axes[axis].y;
        m_kInverseView.m[axis][2] = axes[axis].z;
        m_kInverseView.m[axis][3] = 0.0f;
    }
    view.m[3][3] = 1.0f;
    m_kInverseView.m[3][0] = eye.x;
    m_kInverseView.m[3][1] = eye.y;
    m_kInverseView.m[3][2] = eye.z;
    m_kInverseView.m[3][3] = 1.0f;

    // Projection: the camera's own world-to-clip rows after the inverse view, so that what is drawn
    // lands exactly where the camera's world-to-screen mapping says.
    const float(*clip)[4] = camera->GetWorldToCameraMatrix();
    D3DMATRIX projection{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m_kInverseView.m[row][k] * clip[col][k];
            projection.m[row][col] = sum;
        }
    }
    m_pkD3DDevice9->SetTransform(D3DTS_VIEW, &view);
    m_pkD3DDevice9->SetTransform(D3DTS_PROJECTION, &projection);
    m_fFogFar = camera->GetViewFrustum().m_fFar;

    // The viewport's fractions count y from the bottom of the current target.
    const NiRenderTargetGroup* target =
        m_pkCurrentRenderTargetGroup ? m_pkCurrentRenderTargetGroup : m_spDefaultRenderTargetGroup.Get();
    if (!target)
        return;
    const NiRect<float>& port = camera->GetViewPort();
    const float width = static_cast<float>(target->GetWidth());
    const float height = static_cast<float>(target->GetHeight());
    const auto pixel = [](float value, float size) {
        return static_cast<DWORD>(std::lround(std::clamp(value, 0.0f, 1.0f) * size));
    };
    const DWORD left = pixel(port.m_left, width);
    const DWORD right = pixel(port.m_right, width);
    const DWORD top = pixel(1.0f - port.m_top, height);
    const DWORD bottom = pixel(1.0f - port.m_bottom, height);
    D3DVIEWPORT9 viewport{left, top, right > left ? right - left : 0, bottom > top ? bottom - top : 0, 0.0f, 1.0f};
    m_pkD3DDevice9->SetViewport(&viewport);
}

void NiDX9Renderer::CullAndDraw(NiCamera* camera, NiAVObject* scene, NiCullingProcess& culler) {
    NiVisibleArray* visible = culler.GetVisibleSet();
    if (!camera || !scene || !visible)
        return;
    SetCameraData(camera);
    visible->RemoveAll();
    culler.Process(camera, scene, visible);
    DrawVisibleArray(*visible);
}

void NiDX9Renderer::DrawVisibleArray(NiVisibleArray& visible) {
    if (m_spSorter) {
        // The sorter may be replaced while it draws: hold it for the scene.
        NiAccumulatorPtr sorter = m_spSorter;
        sorter->StartAccumulating(m_pkCurrentCamera);
        sorter->RegisterObjectArray(visible);
        sorter->FinishAccumulating();
        return;
    }
    const unsigned int count = visible.GetCount();
    for (unsigned int i = 0; i < count; ++i)
        RenderImmediate(visible.GetAt(i));
}
