// petview as a user runs it: makedata writes the sample data, petview runs a short headless script
// on it, and what it prints and saves is read back: a line every simulated second, the totals,
// where each pet and NPC ended, the reports its modules received, and its screenshots.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/demo/SceneImage.h"
#include "tests/support/TempDataFolder.h"

namespace {

struct Outcome {
    int status = -1;
    std::vector<std::string> lines;  // standard output and standard error together

    std::string All() const {
        std::ostringstream all;
        for (const std::string& line : lines)
            all << line << "\n";
        return all.str();
    }
    int CountStarting(const std::string& start) const {
        int count = 0;
        for (const std::string& line : lines)
            count += line.rfind(start, 0) == 0;
        return count;
    }
};

Outcome RunCommand(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return outcome;
    char line[8192];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text = line;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        outcome.lines.push_back(text);
    }
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// Where a pet or NPC ended, from petview's last lines.
struct Ending {
    std::string kind, name;
    unsigned id = 0, type = 0;
    float x = 0, y = 0, z = 0, ground = 0;
    int walks = 0;
    float targetX = 0, targetY = 0, targetZ = 0;
    float endX = 0, endY = 0, endZ = 0;
    std::string state;
};

std::vector<Ending> Endings(const Outcome& outcome) {
    std::vector<Ending> endings;
    for (const std::string& line : outcome.lines) {
        Ending e;
        char kind[8] = {}, name[64] = {}, state[16] = {};
        if (std::sscanf(line.c_str(),
                        "petview: %7s %63s key %u/%u at (%f, %f, %f) ground %f walks %d target (%f, %f, %f) "
                        "walk-end (%f, %f, %f) %15s",
                        kind, name, &e.id, &e.type, &e.x, &e.y, &e.z, &e.ground, &e.walks, &e.targetX, &e.targetY,
                        &e.targetZ, &e.endX, &e.endY, &e.endZ, state) == 16) {
            e.kind = kind;
            e.name = name;
            e.state = state;
            endings.push_back(e);
        }
    }
    return endings;
}

// The reports written for each key, "module what", in the order they came.
std::map<unsigned, std::vector<std::string>> ReportsById(const Outcome& outcome) {
    std::map<unsigned, std::vector<std::string>> reports;
    for (const std::string& line : outcome.lines) {
        char module[32] = {}, first[32] = {}, second[32] = {};
        unsigned id = 0, type = 0;
        if (std::sscanf(line.c_str(), "report: %31s %31s %31[^0-9 ] %u/%u", module, first, second, &id, &type) == 5)
            reports[id].push_back(std::string(module) + " " + first + " " + second);
        else if (std::sscanf(line.c_str(), "report: %31s %31s %u/%u", module, first, &id, &type) == 4)
            reports[id].push_back(std::string(module) + " " + first);
    }
    return reports;
}

// The reports in order within the list, others between them allowed.
bool InOrder(const std::vector<std::string>& reports, const std::vector<std::string>& expected) {
    size_t next = 0;
    for (const std::string& report : reports) {
        if (next < expected.size() && report == expected[next])
            ++next;
    }
    return next == expected.size();
}

constexpr int kWidth = 640, kHeight = 480;

// The picture shows the scene as the camera sees it from beside the gate: sky over the hills at the
// top right (the panel is at the top left), the ground at the bottom, and many colours.
void ExpectScene(const std::string& path) {
    pettest::SceneImage image;
    ASSERT_TRUE(pettest::LoadJpegImage(path, image)) << path;
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    EXPECT_GT(pettest::ColourCount(image), 1000u) << path;
    EXPECT_GT(pettest::SkyShare(image, 330, 16, 630, 44), 0.7) << path;
    EXPECT_LT(pettest::SkyShare(image, 0, 380, 640, 470), 0.05) << path;
    EXPECT_GT(pettest::GroundShare(image, 0, 380, 640, 470), 0.7) << path;
}

// One makedata and one script for the tests of the suite; a second script loses the device.
class Petview : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<pettest::TempDataFolder>();
        made_ = RunCommand(std::string(MAKEDATA_PATH) + " '" + Work() + "'").status == 0;
        if (made_)
            plain_ = std::make_unique<Outcome>(RunPetview("plain", ""));
    }
    static void TearDownTestSuite() {
        plain_.reset();
        folder_.reset();
    }

    static std::string Work() { return folder_->HostPath("work").string(); }
    static std::string Shot(const char* run, int frame) {
        char name[64];
        std::snprintf(name, sizeof name, "petview_%05d.jpg", frame);
        return (folder_->HostPath(run) / name).string();
    }
    // 140 frames of 0.05 s: the first round of walks starts at 0.5 s and is over by 6 s.
    static Outcome RunPetview(const char* run, const std::string& more) {
        return RunCommand("env -u DISPLAY " + std::string(PETVIEW_PATH) + " --data '" + Work() + "' --out '" +
                          folder_->HostPath(run).string() + "' --frames 140 --step 0.05 --size 640x480 --pets 4 " +
                          "--shots 20,60,139 " + more);
    }

    static std::unique_ptr<pettest::TempDataFolder> folder_;
    static bool made_;
    static std::unique_ptr<Outcome> plain_;
};

std::unique_ptr<pettest::TempDataFolder> Petview::folder_;
bool Petview::made_ = false;
std::unique_ptr<Outcome> Petview::plain_;

TEST_F(Petview, RunsTheScriptAndEveryWalkEndsOnTheGround) {
    ASSERT_TRUE(made_);
    const Outcome& outcome = *plain_;
    ASSERT_EQ(outcome.status, 0) << outcome.All();
    // A line a simulated second, the totals, and no failure of the library.
    EXPECT_EQ(outcome.CountStarting("t="), 7) << outcome.All();
    EXPECT_EQ(outcome.CountStarting("petview: done: frames=140 drawn=140 "), 1) << outcome.All();
    EXPECT_EQ(outcome.CountStarting("petview: error"), 0) << outcome.All();
    EXPECT_NE(outcome.All().find("errors=0"), std::string::npos) << outcome.All();
    EXPECT_NE(outcome.All().find("screenshots=3/3"), std::string::npos) << outcome.All();

    // Four pets and the level's two NPCs; all but the waving villager walked once and stand at the
    // end of their path, on the ground, where they were sent.
    const std::vector<Ending> endings = Endings(outcome);
    ASSERT_EQ(endings.size(), 6u) << outcome.All();
    int pets = 0;
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        pets += e.kind == "pet";
        EXPECT_EQ(e.state, "standing");
        EXPECT_NEAR(e.x, e.endX, 1.0f);
        EXPECT_NEAR(e.y, e.endY, 1.0f);
        EXPECT_NEAR(e.z, e.endZ, 2.0f);
        EXPECT_NEAR(e.z, e.ground, 2.0f);
        if (e.name == "npc_villager") {
            EXPECT_EQ(e.walks, 0);
            continue;
        }
        EXPECT_EQ(e.walks, 1);
        EXPECT_LT(std::hypot(e.endX - e.targetX, e.endY - e.targetY), 60.0f);
    }
    EXPECT_EQ(pets, 4);
}

TEST_F(Petview, EachWalkIsReportedToTheClientsModulesInOrder) {
    ASSERT_TRUE(made_);
    const Outcome& outcome = *plain_;
    ASSERT_EQ(outcome.status, 0) << outcome.All();
    const auto reports = ReportsById(outcome);
    // Pets 101 to 104 and the guard (2): the start of the walk, then its end to all three modules.
    for (unsigned id : {101u, 102u, 103u, 104u, 2u}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(reports.count(id));
        const std::vector<std::string>& list = reports.at(id);
        EXPECT_TRUE(InOrder(list, {"action started moving", "action finished turning", "action arrived", "npc arrived",
                                   "navigation arrived"}))
            << outcome.All();
        EXPECT_EQ(std::count(list.begin(), list.end(), "action started moving"), 1);
        EXPECT_EQ(std::count(list.begin(), list.end(), "action arrived"), 1);
    }
    // The villager only waves.
    EXPECT_FALSE(reports.count(1u)) << outcome.All();
}

TEST_F(Petview, ScreenshotsShowTheScene) {
    ASSERT_TRUE(made_);
    for (int frame : {20, 60, 139})
        ExpectScene(Shot("plain", frame));
}

TEST_F(Petview, GoesOnAfterALostDeviceWithTheSamePictures) {
    ASSERT_TRUE(made_);
    const Outcome lost = RunPetview("lost", "--lose-device-at 40");
    ASSERT_EQ(lost.status, 0) << lost.All();
    EXPECT_EQ(lost.CountStarting("petview: the device is lost at frame 41"), 1) << lost.All();
    EXPECT_EQ(lost.CountStarting("petview: the device is back at frame 42"), 1) << lost.All();
    EXPECT_NE(lost.All().find("device-losses=1 screenshots=3/3"), std::string::npos) << lost.All();
    EXPECT_NE(lost.All().find("errors=0"), std::string::npos) << lost.All();
    EXPECT_EQ(lost.CountStarting("t="), 7) << lost.All();
    // The same walks, ending in the same places.
    const std::vector<Ending> plainEndings = Endings(*plain_);
    const std::vector<Ending> lostEndings = Endings(lost);
    ASSERT_EQ(lostEndings.size(), plainEndings.size());
    for (size_t i = 0; i < lostEndings.size(); ++i) {
        EXPECT_EQ(lostEndings[i].state, "standing");
        EXPECT_NEAR(lostEndings[i].x, plainEndings[i].x, 0.5f);
        EXPECT_NEAR(lostEndings[i].y, plainEndings[i].y, 0.5f);
    }
    // The pictures after the restore show the scene as the run without a loss does, figures aside.
    for (int frame : {60, 139}) {
        SCOPED_TRACE(frame);
        ExpectScene(Shot("lost", frame));
        pettest::SceneImage before, after;
        ASSERT_TRUE(pettest::LoadJpegImage(Shot("plain", frame), before));
        ASSERT_TRUE(pettest::LoadJpegImage(Shot("lost", frame), after));
        const pettest::ImageDifference difference = pettest::Compare(before, after);
        EXPECT_LT(difference.meanChannel, 1.0);
        EXPECT_LT(difference.farShare, 0.01);
    }
}

TEST(PetviewCommandLine, RefusesABadCommandLine) {
    for (const char* arguments : {"--frames 0", "--pets 21", "--size 12x", "--lose-device-at x", "--bogus"}) {
        const Outcome outcome = RunCommand(std::string(PETVIEW_PATH) + " " + arguments);
        EXPECT_EQ(outcome.status, 2) << arguments;
        EXPECT_EQ(outcome.CountStarting("usage: petview"), 1) << arguments;
    }
}

}  // namespace
