// The camera's files: the screenshot taken at the end of a render, the camera element of the
// configuration files, and the "CutMapData" file of the client's map tools.

#include <tinyxml.h>

#include "app/core/AppContext.h"
#include "app/core/TextUtil.h"
#include "platform/d3d9/d3dx9tex.h"
#include "platform/engine/math/NiQuaternion.h"
#include "render/Camera.h"
#include "render/XmlFile.h"

namespace {

// The attribute's number into value; a missing attribute leaves value as it is.
void ReadFloat(const TiXmlElement& element, const char* name, float& value) {
    if (const char* text = element.Attribute(name))
        value = StringToFloat(text);
}

TiXmlElement* PointElement(const char* name, int32_t x, int32_t y) {
    TiXmlElement* element = new TiXmlElement(name);
    element->SetAttribute("XPos", x);
    element->SetAttribute("YPos", y);
    return element;
}

}  // namespace

void Camera::RequestSaveMap(const char* file) {
    if (file)
        saveFile_ = file;
    saveRequest_ = 1;
}

void Camera::SaveRequestedScreenshot() {
    if (!saveRequest_)
        return;
    saveRequest_ = 0;
    IDirect3DDevice9* device = renderer_ ? renderer_->GetD3DDevice() : nullptr;
    if (!device)
        return;
    // The window's back buffer, whatever this camera drew into; JPEG whatever the name says.
    IDirect3DSurface9* backBuffer = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) || !backBuffer)
        return;
    D3DXSaveSurfaceToFileA(saveFile_.c_str(), D3DXIFF_JPG, backBuffer, nullptr, nullptr);
    backBuffer->Release();
}

void Camera::SaveCutMapData(const char* file, int32_t leftTopPixelX, int32_t leftTopPixelY, int32_t leftTopWorldX,
                            int32_t leftTopWorldY, int32_t rightBottomPixelX, int32_t rightBottomPixelY,
                            int32_t rightBottomWorldX, int32_t rightBottomWorldY) {
    if (!file || !leftTopPixelX || !leftTopPixelY || !leftTopWorldX || !leftTopWorldY || !rightBottomPixelX ||
        !rightBottomPixelY || !rightBottomWorldX || !rightBottomWorldY)
        return;
    TiXmlDocument document;
    TiXmlElement* root = new TiXmlElement("CutMapData");
    document.LinkEndChild(root);
    root->LinkEndChild(PointElement("LeftTopPixPT", leftTopPixelX, leftTopPixelY));
    root->LinkEndChild(PointElement("LeftTopWorldPT", leftTopWorldX, leftTopWorldY));
    root->LinkEndChild(PointElement("RightBottomPixPT", rightBottomPixelX, rightBottomPixelY));
    root->LinkEndChild(PointElement("RightBottomWorldPT", rightBottomWorldX, rightBottomWorldY));
    SaveXmlFile(document, file);
}

void Camera::LoadConfig(const char* file) {
    const AppContext* context = AppContext::Get();
    if (!file || !context)
        return;
    std::string path;
    context->JoinDataPath(path, file);
    TiXmlDocument document;
    // A document with no element in it is not a camera file either.
    if (!LoadXmlFile(document, path.c_str()) || !document.RootElement())
        return;
    ApplyConfig(document.RootElement());
    UpdateProjection();
}

void Camera::ApplyConfig(const TiXmlElement* element) {
    if (!element)
        return;
    // Every child and attribute that is missing leaves its value as it is.
    if (const TiXmlElement* proj = element->FirstChildElement("proj")) {
        ReadFloat(*proj, "asp", aspect_);
        ReadFloat(*proj, "fov", fov_);
        ReadFloat(*proj, "near", near_);
        ReadFloat(*proj, "far", far_);
    }
    if (const TiXmlElement* trans = element->FirstChildElement("trans")) {
        if (const char* text = trans->Attribute("pos")) {
            NiPoint3 position;
            ParsePoint3(position, text);
            SetPosition(&position);
        }
        if (const char* text = trans->Attribute("rot")) {
            float q[4];
            ParseQuaternion(q, text);
            SetRotation(q[0], q[1], q[2], q[3]);
        }
    }
    if (const TiXmlElement* move = element->FirstChildElement("move")) {
        ReadFloat(*move, "DefAngle", angle_);
        ReadFloat(*move, "MinAngle", minAngle_);
        ReadFloat(*move, "MaxAngle", maxAngle_);
        ReadFloat(*move, "DefDistance", distance_);
        ReadFloat(*move, "MinDistance", minDistance_);
        ReadFloat(*move, "MaxDistance", maxDistance_);
    }
}

void Camera::SetRotation(float x, float y, float z, float w) {
    NiMatrix3 rotation;
    NiQuaternion(w, x, y, z).ToRotation(rotation);
    camera_->SetRotate(rotation);
    UpdateCamera();
}
