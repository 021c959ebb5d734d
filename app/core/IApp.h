#pragma once
// The application object as the client drives it, and the three entry points that create, reach
// and destroy it. Operations are declared in table order; the destructor comes first.

#include <cstdint>

#include "platform/win/Windows.h"

class ICamera;
class ICanvas;
class IRaster;
class IWorld;

class IApp {
public:
    virtual ~IApp() = default;
    // The calling thread sleeps at least this long.
    virtual void Sleep(uint32_t milliseconds) = 0;
    // Opens the renderer on the window and starts every subsystem. Returns the window's raster, or
    // null when no renderer could be made or the engine font did not load (call Release either way).
    // The two values after the window are ignored.
    virtual IRaster* Init(HWND window, uint32_t unused1, uint32_t unused2) = 0;
    virtual void Release() = 0;
    // New back-buffer size in pixels; 0 in either, or the current size, changes nothing.
    virtual void Resize(uint32_t width, uint32_t height) = 0;
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
    // Waits a second, then tries to reset a lost device. True while the device is still lost.
    virtual bool TryRestoreDevice() = 0;
    virtual bool IsDeviceLost() = 0;
    // An off-screen target of width x height pixels, kept until DestroyRaster or the application's
    // destruction; a camera that draws into it keeps it alive after DestroyRaster.
    virtual IRaster* CreateRaster(uint32_t width, uint32_t height) = 0;
    virtual void DestroyRaster(IRaster* raster) = 0;
    // A camera filed under name (compared byte by byte) that draws into target; null when the name
    // is null or taken.
    virtual ICamera* CreateCamera(const char* name, IRaster* target) = 0;
    virtual ICamera* GetCamera(const char* name) = 0;
    // Removes the camera's entry; Release removes them all.
    virtual void DestroyCamera(ICamera* camera) = 0;
    virtual IWorld* CreateWorld(const char* name) = 0;
    virtual IWorld* GetWorld(const char* name) = 0;
    virtual void DestroyWorld(IWorld* world) = 0;
    // path: relative to the current directory; end it with "\\" when names are to be appended.
    virtual void SetDataPath(const char* path) = 0;
    // Seconds since Init.
    virtual float GetTime() = 0;
    // False while the device is lost, before a successful Init or while a frame is open.
    virtual bool BeginFrame() = 0;
    virtual bool EndFrame() = 0;
    // The absolute, standardised form of source (relative to the current directory) into
    // destination [size bytes with the terminator]; "" when it does not fit.
    virtual void NormalizePath(const char* source, char* destination, uint32_t size) = 0;
    // Valid until the path changes.
    virtual const char* GetDataPath() = 0;
    virtual const char* GetWorkPath() = 0;
    virtual ICanvas* GetCanvas() = 0;
    virtual bool LoadDll(const char* name) = 0;
    virtual bool FreeDll(const char* name) = 0;
    virtual uint32_t GetTriangleCount() = 0;
    virtual int32_t GetFPS() = 0;
    virtual void SetFPS(int32_t fps) = 0;
};

#define PETENGINE_API extern "C" __attribute__((visibility("default")))

// Starts the engine and creates the application object.
PETENGINE_API void InitSys();
// The application object; null before InitSys and after ShutdownSys.
PETENGINE_API IApp* GetSys();
// Destroys the application object and shuts the engine down.
PETENGINE_API void ShutdownSys();

// The entry points' types, for a client that loads the library at run time.
typedef void (*InitSysProc)();
typedef IApp* (*GetSysProc)();
typedef void (*ShutdownSysProc)();
