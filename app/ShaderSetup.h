#pragma once
// Points the engine's shader system at the data folder's "Shader" folder and loads the shaders
// found there. Made by the application's initialisation once its font loaded, freed on release.

class ShaderSetup {
public:
    // directory: the data path followed by "Shader". Whether the shader libraries loaded.
    bool Load(const char* directory);
};
