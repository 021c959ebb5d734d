// The entity-library start-up and shutdown: the factories and their registrations, the order of
// the engine's static data, and the file-access singleton they bracket.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/EngineLibraries.h"
#include "files/CResource.h"
#include "files/NiVFile.h"
#include "files/PackFileSystem.h"
#include "platform/engine/core/NiTestCallLog.h"
#include "tests/files/ResourceTest.h"

namespace {

// Starts and stops the entity libraries and checks the global state that the two calls share:
// three factories, the engine's static data and the file system behind CResource.
// InitEntityLibraries fills that state once and ignores a repeated call, and
// ShutdownEntityLibraries empties it so that a later start runs in full. The engine's call log
// shows the order of the steps. The two lists below supply the expected names and counts, so a
// changed registration or group has to be changed there too.
const std::vector<std::string> kPropertyInterfaceKeys = {
    "NiActorComponent", "NiCameraComponent",     "NiGeneralComponent",        "NiInheritedTransformationComponent",
    "NiLightComponent", "NiSceneGraphComponent", "NiTransformationComponent", "NiGeneralEntity"};

// The order counts, because the expected log is built from it. "general entity" is left out as it
// comes ahead of these seven both at start-up and at shutdown.
const std::vector<std::string> kStaticDataGroups = {"commands",         "scene root pointer", "streaming ascii",
                                                    "components",       "property types",     "interfaces",
                                                    "standard handlers"};

class EntityLibrariesTest : public assettest::ResourceTest {
protected:
    // Cleaning up in the destructor covers a test that stopped at a failed ASSERT. It runs before
    // the base class and its work folder are destroyed, and a shutdown after a shutdown does
    // nothing.
    ~EntityLibrariesTest() override {
        ShutdownEntityLibraries();
        NiTestCallLogStop();
        NiTestCallLogClear();
    }

    // Keeps the entries that start with "entity ", in their logged order, so other engine calls in
    // the log do not affect the comparison.
    static std::vector<std::string> EntityLogEntries() {
        std::vector<std::string> entries;
        for (const std::string& entry : NiTestCallLogGet())
            if (entry.starts_with("entity "))
                entries.push_back(entry);
        return entries;
    }
};

TEST_F(EntityLibrariesTest, StartUpRegistersEveryClassOnceAndMakesTheFileSystem) {
    // These checks rely on the tests before this one having shut the libraries down, as the
    // factories are global.
    EXPECT_EQ(GetEntityStreamingFactory(), nullptr);
    EXPECT_EQ(GetExternalAssetHandlerFactory(), nullptr);
    EXPECT_EQ(GetEntityPropertyInterfaceFactory(), nullptr);

    InitEntityLibraries();
    // The second call must add nothing: the counts below stay at 3, 1 and 8.
    InitEntityLibraries();
    ASSERT_NE(GetExternalAssetHandlerFactory(), nullptr);
    EXPECT_EQ(GetExternalAssetHandlerFactory()->GetRegistrationCount(), 3u);
    for (const char* key : {"KF", "NIF", "KFM"})
        EXPECT_TRUE(GetExternalAssetHandlerFactory()->IsRegistered(key)) << key;
    NiEntityStreamingFactory* streaming = GetEntityStreamingFactory();
    NiEntityPropertyInterfaceFactory* properties = GetEntityPropertyInterfaceFactory();
    ASSERT_NE(streaming, nullptr);
    ASSERT_NE(properties, nullptr);

    EXPECT_EQ(streaming->GetRegistrationCount(), 1u);
    ASSERT_NE(streaming->GetPersistent("GSA"), nullptr);
    EXPECT_EQ(streaming->GetPersistent("GSA")->GetFormat(), NiFixedString("GSA"));

    EXPECT_EQ(properties->GetRegistrationCount(), kPropertyInterfaceKeys.size());
    for (const std::string& key : kPropertyInterfaceKeys) {
        SCOPED_TRACE(key);
        const NiEntityPropertyInterface* instance = properties->GetPersistent(key.c_str());
        ASSERT_NE(instance, nullptr);
        // The instance must report the key it was registered under, which catches a class
        // registered under another's name.
        EXPECT_EQ(instance->GetClassName(), NiFixedString(key.c_str()));
    }

    EXPECT_NE(GetVFileSystem(), nullptr);
    EXPECT_EQ(CResource::GetInstance()->GetFileSystem(), GetVFileSystem());
}

TEST_F(EntityLibrariesTest, StaticDataStartsAndStopsInTheEngineOrder) {
    NiTestCallLogStart();
    // A shutdown with nothing started must leave no entry in the log.
    ShutdownEntityLibraries();
    EXPECT_TRUE(EntityLogEntries().empty());

    InitEntityLibraries();
    ShutdownEntityLibraries();
    // The list comes to 16 entries: 1 + 7 for the start and 1 + 7 for the stop. The shutdown runs
    // in the same order as the start, not in reverse.
    std::vector<std::string> expected = {"entity init general entity"};
    for (const std::string& group : kStaticDataGroups)
        expected.push_back("entity init " + group);
    expected.push_back("entity shutdown general entity");
    for (const std::string& group : kStaticDataGroups)
        expected.push_back("entity shutdown " + group);
    EXPECT_EQ(EntityLogEntries(), expected);

    EXPECT_EQ(GetEntityStreamingFactory(), nullptr);
    EXPECT_EQ(GetExternalAssetHandlerFactory(), nullptr);
    EXPECT_EQ(GetEntityPropertyInterfaceFactory(), nullptr);
    EXPECT_EQ(GetVFileSystem(), nullptr);
}

TEST_F(EntityLibrariesTest, AStartUpAfterAShutdownRunsAgainInFull) {
    // With an empty package list the first start-up mounts nothing, so WhereIs answers 0. The
    // archive is written after the shutdown, and the answer 2 can come only from a list that is
    // read again.
    work_.WritePackageList({});
    InitEntityLibraries();
    EXPECT_EQ(CResource::GetInstance()->WhereIs("data\\late.txt"), 0);
    ShutdownEntityLibraries();

    work_.WriteArchive("late.pak", {{"data\\late.txt", "mounted by the second start-up"}});
    work_.WritePackageList({"late.pak"});
    NiTestCallLogStart();
    InitEntityLibraries();
    // One entry for "general entity" and seven for the groups make 8, the full start-up sequence.
    EXPECT_EQ(EntityLogEntries().size(), 1 + kStaticDataGroups.size());
    ASSERT_NE(GetEntityPropertyInterfaceFactory(), nullptr);
    EXPECT_EQ(GetEntityPropertyInterfaceFactory()->GetRegistrationCount(), kPropertyInterfaceKeys.size());
    EXPECT_EQ(CResource::GetInstance()->WhereIs("data\\late.txt"), 2);
}

}  // namespace
