/*
 * Turns the command line into an Options value in one left-to-right pass, starting from the
 * defaults the struct already holds. Each flag writes its field directly, so a repeated flag
 * overrides the earlier one, and a failed parse leaves the fields set so far changed. Numeric text
 * goes through one range-checked reader, except the fractional step time. The caller has to look
 * at both the result and the help flag, since a request for help also counts as success.
 */
#include "PetviewOptions.h"

#include <cstdlib>
#include <sstream>

namespace petview {

namespace {

// Accepts decimal text only when all of it is consumed and the number lies in low..high, both
// included; value is untouched on failure. "12a" stops at 'a' and is refused, as is empty text. A
// number too big for long comes back from strtol clamped to its limit, which the range test then
// refuses before the narrowing cast.
bool Integer(const std::string& text, int32_t low, int32_t high, int32_t& value) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < low || v > high)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

}  // namespace

const char* Usage() {
    return "usage: petview [options]\n"
           "  --data DIR       the work folder makedata wrote (default: the current directory)\n"
           "  --out DIR        where screenshots are saved (default: petview-out)\n"
           "  --window         a window on the display (the default when DISPLAY is set)\n"
           "  --headless       no window, a fixed script (the default without a display)\n"
           "  --frames N       frames to run (default 1080 headless, until closed in a window)\n"
           "  --size WxH       the window's size (default 1024x768)\n"
           "  --pets N         pets in the world, 1 to 20 (default 4)\n"
           "  --step SECONDS   the headless script's time per frame (default 1/30)\n"
           "  --shots A,B,...  frames whose screenshot is saved (default: a quarter, half-way, the last)\n"
           "  --log-level N    the lowest level of library log lines written, 1 to 4 (default 4)\n"
           "  --lose-device-at N  the window's display goes away at frame N for two frames\n"
           "  --engine FILE    the libpetengine.so to load\n";
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& message, bool& help) {
    help = false;
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none. This is set before the loop so that --window or --headless
    // can override it.
    options.window = display && *display;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Takes the next argument whatever it looks like, even another flag, and advances i so the
        // loop doesn't read it again as an option.
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                message = flag + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (flag == "--help" || flag == "-h") {
            // Arguments after this one are not examined.
            help = true;
            return true;
        } else if (flag == "--window") {
            options.window = true;
        } else if (flag == "--headless") {
            options.window = false;
        } else if (flag == "--data") {
            if (!value(options.data))
                return false;
        } else if (flag == "--out") {
            if (!value(options.out))
                return false;
        } else if (flag == "--engine") {
            if (!value(options.engine))
                return false;
        } else if (flag == "--frames") {
            // The range message replaces the "needs a value" one set by the lambda. A minimum of 1
            // keeps -1 free to mean that no count was given.
            if (!value(text) || !Integer(text, 1, 10000000, options.frames)) {
                message = "--frames needs a count of at least 1";
                return false;
            }
        } else if (flag == "--pets") {
            if (!value(text) || !Integer(text, 1, 20, options.pets)) {
                message = "--pets needs a count from 1 to 20";
                return false;
            }
        } else if (flag == "--lose-device-at") {
            if (!value(text) || !Integer(text, 0, 10000000, options.loseDeviceAt)) {
                message = "--lose-device-at needs a frame number";
                return false;
            }
        } else if (flag == "--log-level") {
            if (!value(text) || !Integer(text, 1, 4, options.logLevel)) {
                message = "--log-level needs a level from 1 to 4";
                return false;
            }
        } else if (flag == "--size") {
            // A missing value is treated like a missing 'x'. "800x600" splits at index 3 into 800
            // and 600; "800x" fails on its empty second half.
            const size_t x = value(text) ? text.find('x') : std::string::npos;
            if (x == std::string::npos || !Integer(text.substr(0, x), 16, 8192, options.width) ||
                !Integer(text.substr(x + 1), 16, 8192, options.height)) {
                message = "--size needs WIDTHxHEIGHT, each 16 to 8192";
                return false;
            }
        } else if (flag == "--step") {
            char* end = nullptr;
            // Written as !(step > 0) so that NaN is refused too. Zero must not pass, because the
            // run divides by the step. The text must be a plain number: "1/30" stops at the slash
            // and fails.
            if (!value(text) || (options.step = std::strtof(text.c_str(), &end), *end != '\0') || !(options.step > 0) ||
                options.step > 1.0f) {
                message = "--step needs seconds above 0 and at most 1";
                return false;
            }
        } else if (flag == "--shots") {
            if (!value(text))
                return false;
            std::istringstream list(text);
            std::string item;
            // A later --shots replaces the earlier list. If it stays empty, the run picks its
            // default frames.
            options.shots.clear();
            while (std::getline(list, item, ',')) {
                int32_t frame = 0;
                // An empty item, as in "5,,9", is an error.
                if (!Integer(item, 0, 10000000, frame)) {
                    message = "--shots needs frame numbers separated by commas";
                    return false;
                }
                options.shots.push_back(frame);
            }
        } else {
            message = "unknown option " + flag;
            return false;
        }
    }
    return true;
}

}  // namespace petview
