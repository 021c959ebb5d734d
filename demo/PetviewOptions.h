#pragma once
// petview's command line.

#include <cstdint>
#include <string>
#include <vector>

namespace petview {

struct Options {
    std::string engine;               // libpetengine.so to load
    std::string data = ".";           // the work folder makedata wrote
    std::string out = "petview-out";  // where screenshots go (made when missing)
    bool window = false;              // a real window on the display
    int32_t frames = -1;              // -1: 1080 headless, until closed in a window
    int32_t width = 1024, height = 768;
    int32_t pets = 4;
    float step = 1.0f / 30.0f;   // seconds per frame of the headless script
    std::vector<int32_t> shots;  // frames whose picture is saved; empty: a quarter, half-way, last
    int32_t logLevel = 4;
    int32_t loseDeviceAt = -1;  // the frame whose present finds the display gone; -1: never
};

// False with a message for a bad command line; help is set when --help was asked.
bool ParseOptions(int argc, char** argv, Options& options, std::string& message, bool& help);
const char* Usage();

}  // namespace petview
