// petview in a window on an X server of the test's own, used as a person uses it: its window is on
// the display and shows the scene, a click on the ground sends a pet walking, the window's pixels
// are the library's own screenshot of the frame, Escape ends the run.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/win/WinUser.h"
#include "tests/demo/SceneImage.h"
#include "tests/demo/XServer.h"
#include "tests/support/TempDataFolder.h"

namespace {

// petview running with its output read as it comes.
class RunningPetview {
public:
    explicit RunningPetview(const std::string& command) : pipe_(popen((command + " 2>&1").c_str(), "r")) {
        if (pipe_)
            reader_ = std::thread([this] {
                char line[4096];
                while (std::fgets(line, sizeof line, pipe_)) {
                    const std::lock_guard lock(mutex_);
                    output_ += line;
                }
            });
    }
    ~RunningPetview() { Wait(); }

    // Waits for the program to end; its exit status.
    int Wait() {
        if (!pipe_)
            return status_;
        reader_.join();
        const int status = pclose(pipe_);
        pipe_ = nullptr;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }

    std::string Output() {
        const std::lock_guard lock(mutex_);
        return output_;
    }

    // Waits up to the time given for the text in the output.
    bool WaitForOutput(const std::string& text, std::chrono::seconds patience) {
        const auto end = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < end) {
            if (Output().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

private:
    FILE* pipe_;
    std::thread reader_;
    std::mutex mutex_;
    std::string output_;
    int status_ = -1;
};

template <class Condition>
bool WaitUntil(Condition condition, std::chrono::seconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(PetviewWindow, IsUsedOnTheDisplay) {
    const pettest::XServer server;
    ASSERT_TRUE(server.Running()) << "Xvfb did not start";
    const pettest::TempDataFolder folder;
    ASSERT_EQ(
        std::system((std::string(MAKEDATA_PATH) + " '" + folder.HostPath("work").string() + "' > /dev/null").c_str()),
        0);
    RunningPetview petview(std::string(PETVIEW_PATH) + " --window --size 640x480 --pets 4 --data '" +
                           folder.HostPath("work").string() + "' --out '" + folder.HostPath("shots").string() + "'");

    ASSERT_TRUE(WaitUntil([] { return d3d9test::DisplayHasWindow("petview"); }, std::chrono::seconds(10)))
        << petview.Output();
    // The frames reach the window: the scene under the panel, not one flat colour.
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    std::set<uint32_t> colours;
    ASSERT_TRUE(WaitUntil(
        [&] {
            colours.clear();
            if (!d3d9test::ReadDisplayWindowPixels("petview", pixels, width, height))
                return false;
            for (uint32_t pixel : pixels)
                colours.insert(pixel);
            return colours.size() > 1000;
        },
        std::chrono::seconds(10)))
        << petview.Output();
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    // A click on the open ground in front of the gate sends the selected pet there.
    ASSERT_TRUE(d3d9test::ClickDisplayWindow("petview", 520, 420, 1));
    ASSERT_TRUE(petview.WaitForOutput("pet1 walks there", std::chrono::seconds(10))) << petview.Output();
    // The next line of figures has it walking.
    const size_t clicked = petview.Output().find("pet1 walks there");
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::string output = petview.Output();
            const size_t line = output.find("\nt=", clicked);
            const size_t pet = line == std::string::npos ? line : output.find(" pet1(", line);
            return pet != std::string::npos && output.compare(output.find(')', pet) + 1, 7, "walking") == 0;
        },
        std::chrono::seconds(5)))
        << petview.Output();

    // Paused, each frame is the last one again: the window's pixels as the X server holds them are
    // the library's own screenshot of that frame, the changing figures and the JPEG's losses aside.
    ASSERT_TRUE(d3d9test::PressDisplayWindowKey("petview", 'P'));
    ASSERT_TRUE(petview.WaitForOutput("petview: paused", std::chrono::seconds(10))) << petview.Output();
    ASSERT_TRUE(d3d9test::PressDisplayWindowKey("petview", 'S'));
    ASSERT_TRUE(petview.WaitForOutput("petview: screenshot of frame ", std::chrono::seconds(10))) << petview.Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pettest::SceneImage shown;
    ASSERT_TRUE(d3d9test::ReadDisplayWindowPixels("petview", shown.pixels, shown.width, shown.height));
    pettest::SceneImage saved;
    ASSERT_TRUE(pettest::LoadJpegImage(folder.HostPath("shots/petview_user_001.jpg").string(), saved));
    const pettest::ImageDifference difference = pettest::Compare(shown, saved);
    EXPECT_LT(difference.meanChannel, 4.0);
    EXPECT_LT(difference.farShare, 0.02);
    EXPECT_GT(pettest::ColourCount(saved), 1000u);

    ASSERT_TRUE(d3d9test::PressDisplayWindowKey("petview", VK_ESCAPE));
    EXPECT_EQ(petview.Wait(), 0) << petview.Output();
    const std::string output = petview.Output();
    EXPECT_NE(output.find("report: action started moving 101/1"), std::string::npos) << output;
    EXPECT_NE(output.find("petview: done: "), std::string::npos) << output;
    EXPECT_NE(output.find("errors=0"), std::string::npos) << output;
    EXPECT_EQ(output.find("petview: error"), std::string::npos) << output;
}

}  // namespace
