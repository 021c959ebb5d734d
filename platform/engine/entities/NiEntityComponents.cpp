/*
 * Hands the factories a key, a creator and a destroyer for each entity class. Creators are
 * instantiated per class, but destroyers only per interface, because the interfaces' virtual
 * destructors let one function delete whichever class was created.
 */
#include "platform/engine/entities/NiEntityComponents.h"

namespace {

template <class Base>
void DestroyInstance(Base* instance) {
    delete instance;
}

// Returns the interface type, so the creators of different classes share one function signature.
template <class Class, class Base>
Base* CreateInstance() {
    return new Class;
}

}  // namespace

// Must stay equal to the key that Register passes below.
NiFixedString NiEntityStreamingAscii::GetFormat() const { return "GSA"; }

void NiEntityStreamingAscii::Register(NiEntityStreamingFactory* factory) {
    if (factory)
        factory->Register("GSA", &CreateInstance<NiEntityStreamingAscii, NiEntityStreaming>,
                          &DestroyInstance<NiEntityStreaming>);
}

// The key and GetClassName come from the same token, so they cannot differ: NiLightComponent
// registers as "NiLightComponent". A null factory is ignored.
#define NI_ENTITY_PROPERTY_IMPLEMENT(classname)                                                  \
    NiFixedString classname::GetClassName() const { return #classname; }                         \
    void classname::Register(NiEntityPropertyInterfaceFactory* factory) {                        \
        if (factory)                                                                             \
            factory->Register(#classname, &CreateInstance<classname, NiEntityPropertyInterface>, \
                              &DestroyInstance<NiEntityPropertyInterface>);                      \
    }

NI_ENTITY_PROPERTY_IMPLEMENT(NiActorComponent)
NI_ENTITY_PROPERTY_IMPLEMENT(NiCameraComponent)
NI_ENTITY_PROPERTY_IMPLEMENT(NiGeneralComponent)
NI_ENTITY_PROPERTY_IMPLEMENT(NiInheritedTransformationComponent)
NI_ENTITY_PROPERTY_IMPLEMENT(NiLightComponent)
NI_ENTITY_PROPERTY_IMPLEMENT(NiSceneGraphComponent)
NI_ENTITY_PROPERTY_IMPLEMENT(NiTransformationComponent)
NI_ENTITY_PROPERTY_IMPLEMENT(NiGeneralEntity)
