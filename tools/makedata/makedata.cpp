// makedata: writes the sample data folder that petview and the tests run on.
//
//   makedata <work folder>
//
// The work folder becomes a client's current directory: "data\\community\\" is the data path,
// "datas\\package.cfg" lists the archives. Existing files of the same names are replaced.

#include <cstdio>
#include <exception>

#include "platform/engine/core/NiInit.h"
#include "tools/makedata/SampleData.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makedata <work folder>\n");
        return 2;
    }
    NiInit();
    int status = 0;
    try {
        sampledata::WriteSampleData(argv[1]);
        std::printf("makedata: sample data written to %s\n", argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "makedata: %s\n", error.what());
        status = 1;
    }
    NiShutdown();
    return status;
}
