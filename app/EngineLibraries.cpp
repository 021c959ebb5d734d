/*
 * Starts and stops the engine's entity library around one flag. Start-up prepares the engine's
 * static data, creates three factories, fills them with the entity classes and the game's asset
 * handlers, and creates the CResource instance last. Shutdown takes the parts down in the order
 * they were started, not in reverse. The factories live in file-level pointers that the getters
 * hand out without giving up ownership.
 */
#include "app/EngineLibraries.h"

#include "files/CResource.h"
#include "files/GfxExternalAssetKFHandler.h"
#include "files/GfxExternalAssetKFMHandler.h"
#include "files/GfxExternalAssetNIFHandler.h"
#include "platform/engine/entities/NiEntityComponents.h"
#include "platform/engine/entities/NiEntityStaticData.h"

namespace {

bool g_entityLibrariesUp = false;
NiEntityStreamingFactory* g_streamingFactory = nullptr;
NiExternalAssetHandlerFactory* g_assetHandlerFactory = nullptr;
NiEntityPropertyInterfaceFactory* g_propertyInterfaceFactory = nullptr;

// Takes the pointer by reference so that the getters return null afterwards and a repeated call
// deletes nothing.
template <class Factory>
void DeleteFactory(Factory*& factory) {
    delete factory;
    factory = nullptr;
}

// Shared by the three registrations below as the counterpart of their Create functions. It deletes
// through the base class, which therefore needs a virtual destructor.
void DestroyAssetHandler(NiExternalAssetHandler* handler) { delete handler; }

}  // namespace

NiEntityStreamingFactory* GetEntityStreamingFactory() { return g_streamingFactory; }
NiExternalAssetHandlerFactory* GetExternalAssetHandlerFactory() { return g_assetHandlerFactory; }
NiEntityPropertyInterfaceFactory* GetEntityPropertyInterfaceFactory() { return g_propertyInterfaceFactory; }

// Overwrites the pointers without looking at them, so each call has to be paired with
// DestroyEntityFactories before the next.
void CreateEntityFactories() {
    g_streamingFactory = NiNew NiEntityStreamingFactory;
    g_assetHandlerFactory = NiNew NiExternalAssetHandlerFactory;
    g_propertyInterfaceFactory = NiNew NiEntityPropertyInterfaceFactory;
}

void DestroyEntityFactories() {
    DeleteFactory(g_streamingFactory);
    DeleteFactory(g_assetHandlerFactory);
    DeleteFactory(g_propertyInterfaceFactory);
}

// Needs the factories to exist: the three handler functions skip a null factory, but the engine's
// Register calls are handed the pointer unchecked.
void RegisterEntityClasses() {
    NiEntityStreamingAscii::Register(g_streamingFactory);

    RegisterGfxKFHandler(g_assetHandlerFactory);
    RegisterGfxNIFHandler(g_assetHandlerFactory);
    RegisterGfxKFMHandler(g_assetHandlerFactory);

    NiActorComponent::Register(g_propertyInterfaceFactory);
    NiCameraComponent::Register(g_propertyInterfaceFactory);
    NiGeneralComponent::Register(g_propertyInterfaceFactory);
    NiInheritedTransformationComponent::Register(g_propertyInterfaceFactory);
    NiLightComponent::Register(g_propertyInterfaceFactory);
    NiSceneGraphComponent::Register(g_propertyInterfaceFactory);
    NiTransformationComponent::Register(g_propertyInterfaceFactory);
    NiGeneralEntity::Register(g_propertyInterfaceFactory);
}

void RegisterGfxKFHandler(NiExternalAssetHandlerFactory* factory) {
    // The key is read from the engine's static data at this moment, which is why start-up
    // registers only after its Init calls.
    if (factory)
        factory->Register(NiEntityStaticData::KFAssetType(), &GfxExternalAssetKFHandler::Create, &DestroyAssetHandler);
}

void RegisterGfxNIFHandler(NiExternalAssetHandlerFactory* factory) {
    if (factory)
        factory->Register(NiEntityStaticData::NIFAssetType(), &GfxExternalAssetNIFHandler::Create,
                          &DestroyAssetHandler);
}

void RegisterGfxKFMHandler(NiExternalAssetHandlerFactory* factory) {
    if (factory)
        factory->Register(NiEntityStaticData::KFMAssetType(), &GfxExternalAssetKFMHandler::Create,
                          &DestroyAssetHandler);
}

void InitEntityLibraries() {
    if (g_entityLibrariesUp)
        return;
    // Set before the work rather than after it, so a call made while start-up is still running
    // returns at once.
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
    // Comes after CreateEntityFactories, whose pointers it passes on.
    RegisterEntityClasses();
    CResource::CreateInstance();
}

void ShutdownEntityLibraries() {
    // GameApp::Release also gets here when its Init stopped before the library was started, for
    // instance because no renderer could be made; then there is nothing to undo.
    if (!g_entityLibrariesUp)
        return;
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
    // Ends the file access that start-up opened last. GameApp calls this function as its final
    // release step, once its worlds, model manager and renderer have been let go.
    CResource::DestroyInstance();
}
