// A plug-in library for the loading tests: its start-up and shutdown code report to the program
// that loads it, which defines the two functions.

extern "C" void PluginFixtureStarted();
extern "C" void PluginFixtureStopped();

namespace {

__attribute__((constructor)) void StartUp() { PluginFixtureStarted(); }

__attribute__((destructor)) void ShutDown() { PluginFixtureStopped(); }

}  // namespace
