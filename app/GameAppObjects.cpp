// The named cameras, worlds, render targets and plug-in libraries. None of their kinds can be made
// yet, so every lookup finds nothing and every creation makes nothing.

#include "app/GameApp.h"

IRaster* GameApp::CreateRaster(uint32_t, uint32_t) { return nullptr; }

void GameApp::DestroyRaster(IRaster*) {}

ICamera* GameApp::CreateCamera(const char*, IRaster*) { return nullptr; }

ICamera* GameApp::GetCamera(const char*) { return nullptr; }

void GameApp::DestroyCamera(ICamera*) {}

IWorld* GameApp::CreateWorld(const char*) { return nullptr; }

IWorld* GameApp::GetWorld(const char*) { return nullptr; }

void GameApp::DestroyWorld(IWorld*) {}

bool GameApp::LoadDll(const char*) { return false; }

// Freeing what is not loaded is harmless.
bool GameApp::FreeDll(const char*) { return true; }

uint32_t GameApp::GetTriangleCount() { return 0; }
