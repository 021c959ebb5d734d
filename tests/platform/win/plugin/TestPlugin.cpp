// A plug-in library for the module tests. Its start-up and shutdown code report to the program that
// loads it, when that program offers the hooks.

extern "C" {
__attribute__((weak)) void PetWinTestPluginStarted();
__attribute__((weak)) void PetWinTestPluginStopped();
}

namespace {

struct Lifetime {
    Lifetime() {
        if (PetWinTestPluginStarted)
            PetWinTestPluginStarted();
    }
    ~Lifetime() {
        if (PetWinTestPluginStopped)
            PetWinTestPluginStopped();
    }
};

Lifetime g_lifetime;

}  // namespace

extern "C" __attribute__((visibility("default"))) int PetWinTestPluginAnswer() { return 42; }
