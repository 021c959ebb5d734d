#include "app/EngineLibraries.h"

#include "files/CResource.h"
#include "platform/engine/NiEntityComponents.h"
#include "platform/engine/NiEntityStaticData.h"

namespace {

bool g_entityLibrariesUp = false;
NiEntityStreamingFactory* g_streamingFactory = nullptr;
NiEntityPropertyInterfaceFactory* g_propertyInterfaceFactory = nullptr;

template <class Factory>
void DeleteFactory(Factory*& factory) {
    delete factory;
    factory = nullptr;
}

}  // namespace

NiEntityStreamingFactory* GetEntityStreamingFactory() { return g_streamingFactory; }
NiEntityPropertyInterfaceFactory* GetEntityPropertyInterfaceFactory() { return g_propertyInterfaceFactory; }

void CreateEntityFactories() {
    g_streamingFactory = NiNew NiEntityStreamingFactory;
    g_propertyInterfaceFactory = NiNew NiEntityPropertyInterfaceFactory;
}

void DestroyEntityFactories() {
    DeleteFactory(g_streamingFactory);
    DeleteFactory(g_propertyInterfaceFactory);
}

void RegisterEntityClasses() {
    NiEntityStreamingAscii::Register(g_streamingFactory);

    NiActorComponent::Register(g_propertyInterfaceFactory);
    NiCameraComponent::Register(g_propertyInterfaceFactory);
    NiGeneralComponent::Register(g_propertyInterfaceFactory);
    NiInheritedTransformationComponent::Register(g_propertyInterfaceFactory);
    NiLightComponent::Register(g_propertyInterfaceFactory);
    NiSceneGraphComponent::Register(g_propertyInterfaceFactory);
    NiTransformationComponent::Register(g_propertyInterfaceFactory);
    NiGeneralEntity::Register(g_propertyInterfaceFactory);
}

void InitEntityLibraries() {
    if (g_entityLibrariesUp) return;
    g_entityLibrariesUp = true;

    NiEntityStaticData::InitGeneralEntity();
    CreateEntityFactories();
    NiEntityStaticData::InitCommands();
    NiEntityStaticData::InitSceneRootPointer();
    NiEntityStaticData::InitStreamingAscii();
    NiEntityStaticData::InitComponents();
    NiEntityStaticData::InitPropertyTypes();
    NiEntityStaticData::InitInterfaces();
    NiEntityStaticData::InitStandardHandlers();
    RegisterEntityClasses();
    CResource::CreateInstance();
}

void ShutdownEntityLibraries() {
    if (!g_entityLibrariesUp) return;
    g_entityLibrariesUp = false;

    NiEntityStaticData::ShutdownGeneralEntity();
    DestroyEntityFactories();
    NiEntityStaticData::ShutdownCommands();
    NiEntityStaticData::ShutdownSceneRootPointer();
    NiEntityStaticData::ShutdownStreamingAscii();
    NiEntityStaticData::ShutdownComponents();
    NiEntityStaticData::ShutdownPropertyTypes();
    NiEntityStaticData::ShutdownInterfaces();
    NiEntityStaticData::ShutdownStandardHandlers();
    CResource::DestroyInstance();
}
