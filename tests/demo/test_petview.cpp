// petview as a user runs it: makedata writes the sample data, petview runs a short headless script
// on it and reports every second and at the end.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDataFolder.h"

namespace {

struct Outcome {
    int status = -1;
    std::vector<std::string> lines;  // standard output and standard error together
};

Outcome RunCommand(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return outcome;
    char line[4096];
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

int CountStarting(const Outcome& outcome, const std::string& start) {
    int count = 0;
    for (const std::string& line : outcome.lines)
        count += line.rfind(start, 0) == 0;
    return count;
}

TEST(Petview, RunsAHeadlessScriptOnTheSampleData) {
    const pettest::TempDataFolder folder;
    ASSERT_EQ(RunCommand(std::string(MAKEDATA_PATH) + " '" + folder.HostPath("work").string() + "'").status, 0);
    const Outcome outcome = RunCommand(
        "env -u DISPLAY " + std::string(PETVIEW_PATH) + " --data '" + folder.HostPath("work").string() + "' --out '" +
        folder.HostPath("shots").string() + "' --frames 60 --step 0.05 --size 320x240 --pets 3");
    std::ostringstream all;
    for (const std::string& line : outcome.lines)
        all << line << "\n";
    ASSERT_EQ(outcome.status, 0) << all.str();
    // One line a simulated second (60 frames of 0.05 s), the totals, and no failure of the library.
    EXPECT_EQ(CountStarting(outcome, "t="), 3) << all.str();
    EXPECT_EQ(CountStarting(outcome, "petview: done: frames=60 drawn=60 "), 1) << all.str();
    EXPECT_EQ(CountStarting(outcome, "petview: error"), 0) << all.str();
    EXPECT_NE(all.str().find("errors=0"), std::string::npos) << all.str();
}

TEST(Petview, RefusesABadCommandLine) {
    for (const char* arguments : {"--frames 0", "--pets 21", "--size 12x", "--bogus"}) {
        const Outcome outcome = RunCommand(std::string(PETVIEW_PATH) + " " + arguments);
        EXPECT_EQ(outcome.status, 2) << arguments;
        EXPECT_EQ(CountStarting(outcome, "usage: petview"), 1) << arguments;
    }
}

}  // namespace
