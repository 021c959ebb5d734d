// petview: a client of the library as the game is. It loads libpetengine.so at run time, offers the
// client's services, opens the renderer on its window and shows the sample level (tools/makedata)
// with its pets, headless for a fixed script or in a window that a person uses.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "EngineLibrary.h"
#include "PetviewOptions.h"
#include "PetviewRun.h"

int main(int argc, char** argv) {
    // A line at a time, also into a pipe: whoever reads the figures reads them as they come.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    petview::Options options;
    std::string message;
    bool help = false;
    if (!petview::ParseOptions(argc, argv, options, message, help)) {
        std::fprintf(stderr, "petview: %s\n%s", message.c_str(), petview::Usage());
        return 2;
    }
    if (help) {
        std::printf("%s", petview::Usage());
        return 0;
    }
    if (options.engine.empty())
        options.engine = PETVIEW_ENGINE_LIBRARY;
    // Paths given on the command line are the caller's; the run itself is in the work folder.
    options.out = std::filesystem::absolute(options.out).string();
    options.engine = std::filesystem::absolute(options.engine).string();
    std::error_code error;
    std::filesystem::current_path(options.data, error);
    if (error) {
        std::fprintf(stderr, "petview: cannot work in %s: %s\n", options.data.c_str(), error.message().c_str());
        return 1;
    }
    petview::EngineLibrary engine;
    if (!engine.Open(options.engine, message)) {
        std::fprintf(stderr, "petview: %s\n", message.c_str());
        return 1;
    }
    petview::PetviewRun run(options, engine);
    return run.Run();
}
