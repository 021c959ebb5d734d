// The library shows a client nothing but its three entry points.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/client/ClientLibrary.h"

namespace {

// Names are compared as the symbol table spells them, so a C++-mangled entry point would fail too.
// Sorting makes the result independent of the order in which nm lists them.
TEST(ExportsSymbols, OnlyTheThreeEntryPointsAreDefined) {
    std::vector<std::string> names = clienttest::DefinedDynamicSymbols(clienttest::EngineLibraryPath());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"GetSys", "InitSys", "ShutdownSys"}));
}

// A null here means that dlsym could not find the name.
TEST(ExportsSymbols, EntryPointsAreFoundByName) {
    const clienttest::EngineLibrary& lib = clienttest::EngineLibrary::Get();
    EXPECT_NE(lib.initSys, nullptr);
    EXPECT_NE(lib.getSys, nullptr);
    EXPECT_NE(lib.shutdownSys, nullptr);
}

}  // namespace
