// A world's level file (its models and sky, read and written under the data path) and its world
// configuration file (the main light and the main camera).

#include <tinyxml.h>

#include "app/core/AppContext.h"
#include "app/core/IApp.h"
#include "app/core/TextUtil.h"
#include "render/XmlFile.h"
#include "world/World.h"

const TiXmlElement* World::LoadRoot(TiXmlDocument& document, const std::string& path) {
    return LoadXmlFile(document, path.c_str()) ? document.RootElement() : nullptr;
}

void World::LoadLevel(const char* file) {
    if (!file)
        return;
    TiXmlDocument document;
    const TiXmlElement* root = LoadRoot(document, DataPath(file));
    if (!root)
        return;
    if (const TiXmlElement* models = root->FirstChildElement("WorldModels")) {
        // Every element after the first "Model" counts, whatever its name.
        for (const TiXmlElement* model = models->FirstChildElement("Model"); model;
             model = model->NextSiblingElement()) {
            if (const char* name = model->Attribute("file"))
                LoadModel(name);
        }
    }
    if (const TiXmlElement* sky = root->FirstChildElement("SkyModel")) {
        if (const char* name = sky->Attribute("file"))
            SetSkyModel(name);
    }
    UpdateScene();
}

void World::SaveLevel(const char* file) {
    if (!file)
        return;
    TiXmlDocument document;
    TiXmlElement* root = new TiXmlElement("NewLevel");
    document.LinkEndChild(root);
    TiXmlElement* models = new TiXmlElement("WorldModels");
    root->LinkEndChild(models);
    // Level models and skies carry the names they were loaded under; lights are not models.
    for (unsigned int slot = 0; slot < worldNode_->GetArrayCount(); ++slot) {
        const NiAVObject* child = worldNode_->GetAt(slot);
        if (!child || NiIsKindOf(NiDirectionalLight, child))
            continue;
        TiXmlElement* model = new TiXmlElement("Model");
        const char* name = child->GetName();
        model->SetAttribute("file", name ? name : "");
        models->LinkEndChild(model);
    }
    // Nothing is reported when the file cannot be written.
    SaveXmlFile(document, DataPath(file).c_str());
}

void World::LoadWorldConfig(const char* file) {
    if (!file)
        return;
    // A navigation mesh of an earlier level goes, whatever the file holds.
    pathModel_ = new PathModel;

    TiXmlDocument document;
    const TiXmlElement* root = LoadRoot(document, DataPath(file));
    if (!root)
        return;
    const TiXmlElement* cameraElement = root->FirstChildElement("camera");
    AppContext* context = AppContext::Get();
    IApp* app = context ? context->GetApp() : nullptr;
    ICamera* camera = app ? app->GetCamera("MainCamera") : nullptr;

    // A value the element does not hold stays as it was.
    if (const TiXmlElement* light = root->FirstChildElement("ligth")) {
        NiPoint3 colour;
        if (const char* ambient = light->Attribute("ambColor")) {
            ParsePoint3(colour, ambient);
            SetAmbientColor(colour.x, colour.y, colour.z);
        }
        if (const char* diffuse = light->Attribute("diffColor")) {
            ParsePoint3(colour, diffuse);
            SetDiffuseColor(colour.x, colour.y, colour.z);
        }
        if (const char* direction = light->Attribute("dir")) {
            float xyzw[4];
            ParseQuaternion(xyzw, direction);
            mainLight_->SetRotate(NiQuaternion(xyzw[3], xyzw[0], xyzw[1], xyzw[2]));
            // The light hangs in no tree that an update would reach.
            mainLight_->Update(0.0f, true);
        }
    }
    if (cameraElement && camera)
        static_cast<Camera*>(camera)->ApplyConfig(cameraElement);
}
