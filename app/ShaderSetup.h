#pragma once
// Points the engine's shader system at the data folder's "Shader" folder and loads the shaders
// found there: the folder is added for shader programs, its NSF files are parsed, then its NSB
// files are loaded as one shader library. Made by the application's initialisation once its font
// loaded, freed on release; the callbacks and the folder stay with the engine until it shuts down.

class ShaderSetup {
public:
    // directory: the data path followed by "Shader". Whether the shader library loaded (a missing
    // or empty folder loads none, silently).
    bool Load(const char* directory);

    // Registers the NSF parser with the shader factory and runs it over the data path's "Shader"
    // folder and its subfolders. Always true.
    static bool RunShaderParsers();
    // Registers the NSB library loader with the shader factory and loads one library from the data
    // path's "Shader" folder and its subfolders; whether one loaded.
    static bool LoadShaderLibraries();
};
