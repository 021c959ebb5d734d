// Factories of one instance per key, the entity classes' registrations and the static data.

#include "platform/engine/core/NiTestCallLog.h"
#include "platform/engine/entities/NiEntityComponents.h"
#include "platform/engine/entities/NiEntityStaticData.h"
#include "platform/engine/entities/NiTFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Instances that record their own creation and destruction.
struct Probe {
    explicit Probe(int tag) : m_iTag(tag) { Events().push_back("create " + std::to_string(tag)); }
    ~Probe() { Events().push_back("destroy " + std::to_string(m_iTag)); }
    // A function-local static shared by the Probes, so the record outlives the instances and can
    // still be read after the factory is gone.
    static std::vector<std::string>& Events() {
        static std::vector<std::string> events;
        return events;
    }
    int m_iTag;
};

// The creators are plain functions whose addresses go to Register; the tag tells which of them
// made an instance.
Probe* CreateOne() { return new Probe(1); }
Probe* CreateTwo() { return new Probe(2); }
Probe* CreateNone() { return nullptr; }
void Destroy(Probe* probe) { delete probe; }

using ProbeFactory = NiTFactory<Probe*>;

}  // namespace

TEST(EntityFactory, RegistersOneInstancePerKeyAndReplacesOnReregistration) {
    // The list is static, so entries left from an earlier run in the same process would break the
    // exact comparison at the end.
    Probe::Events().clear();
    auto* factory = NiNew ProbeFactory;
    ASSERT_TRUE(factory->Register("A", &CreateOne, &Destroy));
    ASSERT_NE(factory->GetPersistent("A"), nullptr);
    EXPECT_EQ(factory->GetPersistent("A")->m_iTag, 1);
    EXPECT_EQ(factory->GetPersistent("A"), factory->GetPersistent("A"));  // one instance, not one per look-up

    // Registering a key again drops the old instance before the new one is made: the recorded
    // order is "create 1", "destroy 1", "create 2".
    ASSERT_TRUE(factory->Register("A", &CreateTwo, &Destroy));
    EXPECT_EQ(factory->GetPersistent("A")->m_iTag, 2);
    EXPECT_EQ(factory->GetCount(), 1u);
    // Here the two counts part: one key is held, but Register has succeeded twice.
    EXPECT_EQ(factory->GetRegistrationCount(), 2u);

    // A null instance is kept; unknown and null keys find nothing.
    ASSERT_TRUE(factory->Register("B", &CreateNone, &Destroy));
    // GetPersistent gives null both for a null instance and for an unknown key; IsRegistered tells
    // them apart.
    EXPECT_TRUE(factory->IsRegistered("B"));
    EXPECT_EQ(factory->GetPersistent("B"), nullptr);
    EXPECT_EQ(factory->GetPersistent("C"), nullptr);
    EXPECT_FALSE(factory->Register(NiFixedString(), &CreateOne, &Destroy));

    EXPECT_TRUE(factory->Unregister("B"));
    EXPECT_FALSE(factory->Unregister("B"));
    // Deleting the factory destroys the instance it still holds, which adds the final "destroy 2",
    // so it must come before the comparison. "B" adds no events because its creator makes no
    // Probe.
    NiDelete factory;
    EXPECT_EQ(Probe::Events(), (std::vector<std::string>{"create 1", "destroy 1", "create 2", "destroy 2"}));
}

TEST(EntityFactory, EntityClassesRegisterUnderTheirKeys) {
    auto* streaming = NiNew NiEntityStreamingFactory;
    NiEntityStreamingAscii::Register(streaming);
    ASSERT_NE(streaming->GetPersistent("GSA"), nullptr);
    ASSERT_NE(streaming->GetInstanceType("GSA"), nullptr);
    EXPECT_EQ(*streaming->GetInstanceType("GSA"), typeid(NiEntityStreamingAscii));
    EXPECT_EQ(streaming->GetInstanceType("NIF"), nullptr);
    EXPECT_EQ(streaming->GetPersistent("GSA")->GetFormat(), "GSA");

    auto* properties = NiNew NiEntityPropertyInterfaceFactory;
    NiActorComponent::Register(properties);
    NiCameraComponent::Register(properties);
    NiGeneralComponent::Register(properties);
    NiInheritedTransformationComponent::Register(properties);
    NiLightComponent::Register(properties);
    NiSceneGraphComponent::Register(properties);
    NiTransformationComponent::Register(properties);
    NiGeneralEntity::Register(properties);
    // Two classes registering under the same key would replace one another and leave fewer than
    // eight.
    EXPECT_EQ(properties->GetCount(), 8u);
    for (const char* key :
         {"NiActorComponent", "NiCameraComponent", "NiGeneralComponent", "NiInheritedTransformationComponent",
          "NiLightComponent", "NiSceneGraphComponent", "NiTransformationComponent", "NiGeneralEntity"}) {
        SCOPED_TRACE(key);
        ASSERT_NE(properties->GetPersistent(key), nullptr);
        EXPECT_EQ(properties->GetPersistent(key)->GetClassName(), key);
    }
    // The factory hands out property interfaces, so the casts check that the instance behind the
    // key is really an entity or a component.
    EXPECT_NE(dynamic_cast<NiEntityInterface*>(properties->GetPersistent("NiGeneralEntity")), nullptr);
    EXPECT_NE(dynamic_cast<NiEntityComponentInterface*>(properties->GetPersistent("NiLightComponent")), nullptr);
    NiDelete properties;
    NiDelete streaming;
}

TEST(EntityFactory, StaticDataGivesTheHandlerKeysBetweenStartAndShutdown) {
    NiTestCallLogClear();
    NiTestCallLogStart();
    // The second cycle shows that shutdown released the key and that initialising again after a
    // shutdown works.
    for (int cycle = 0; cycle < 2; ++cycle) {
        EXPECT_FALSE(NiEntityStaticData::NIFAssetType().Exists());
        NiEntityStaticData::InitGeneralEntity();
        NiEntityStaticData::InitStandardHandlers();
        EXPECT_EQ(NiEntityStaticData::NIFAssetType(), "NIF");
        EXPECT_EQ(NiEntityStaticData::KFMAssetType(), "KFM");
        EXPECT_EQ(NiEntityStaticData::KFAssetType(), "KF");
        NiEntityStaticData::ShutdownGeneralEntity();
        NiEntityStaticData::ShutdownStandardHandlers();
    }
    NiTestCallLogStop();
    const std::vector<std::string> log = NiTestCallLogGet();
    // Two cycles of two inits and two shutdowns give 2 * 4 = 8 entries; indexes 0 to 3 are the
    // first cycle in call order. The check is fatal because the lines below index into the log.
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[0], "entity init general entity");
    EXPECT_EQ(log[1], "entity init standard handlers");
    EXPECT_EQ(log[3], "entity shutdown standard handlers");
    NiTestCallLogClear();
}
