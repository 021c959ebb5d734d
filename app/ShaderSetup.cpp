#include "app/ShaderSetup.h"

// The engine has no shader factories yet, so no shader library can load.
bool ShaderSetup::Load(const char*) { return false; }
