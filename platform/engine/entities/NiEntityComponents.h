#pragma once
// The entity library's classes: ASCII scene streaming, the standard components and the general
// entity. They carry no scene data here: what an application needs of them is their registration
// in the factories under their keys. Each class's Register adds it to the factory with a creator
// (a new instance from the engine allocator) and the shared destroyer.

#include "platform/engine/entities/NiEntityInterface.h"

class NiEntityStreamingAscii : public NiEntityStreaming {
public:
    // "GSA".
    NiFixedString GetFormat() const override;
    static void Register(NiEntityStreamingFactory* factory);
};

#define NI_ENTITY_PROPERTY_CLASS(classname, base)                        \
    class classname : public base {                                      \
    public:                                                              \
        NiFixedString GetClassName() const override;                     \
        static void Register(NiEntityPropertyInterfaceFactory* factory); \
    }

NI_ENTITY_PROPERTY_CLASS(NiActorComponent, NiEntityComponentInterface);
NI_ENTITY_PROPERTY_CLASS(NiCameraComponent, NiEntityComponentInterface);
NI_ENTITY_PROPERTY_CLASS(NiGeneralComponent, NiEntityComponentInterface);
NI_ENTITY_PROPERTY_CLASS(NiInheritedTransformationComponent, NiEntityComponentInterface);
NI_ENTITY_PROPERTY_CLASS(NiLightComponent, NiEntityComponentInterface);
NI_ENTITY_PROPERTY_CLASS(NiSceneGraphComponent, NiEntityComponentInterface);
NI_ENTITY_PROPERTY_CLASS(NiTransformationComponent, NiEntityComponentInterface);
NI_ENTITY_PROPERTY_CLASS(NiGeneralEntity, NiEntityInterface);

#undef NI_ENTITY_PROPERTY_CLASS
