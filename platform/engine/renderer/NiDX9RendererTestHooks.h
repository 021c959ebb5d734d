#pragma once
// Test hooks of the renderer: creation failure, scripted frame steps, reset counters, the draw
// recorder, texture-preparation failure and running with no current renderer. The renderer never
// calls these; a hook injects a fault or observes, and the renderer still does its real work.

#include <string>
#include <vector>

// The next count NiDX9Renderer::Create calls fail (null) before any device is made; 0 clears it.
void NiDX9RendererTestFailNextCreates(unsigned int count);

// Results the next frame steps give, one consumed per call. A false makes that step fail without
// touching the device; a true lets the step do its work and report its own result.
enum class NiDX9RendererTestStep { BEGIN_FRAME, END_FRAME, DISPLAY_FRAME };
void NiDX9RendererTestScriptStep(NiDX9RendererTestStep step, const std::vector<bool>& results);
void NiDX9RendererTestClearScripts();

// Calls of both Recreate forms since the last reset of the counters, whatever their result.
struct NiDX9RendererTestRecreateCounts {
    unsigned int withSize = 0;
    unsigned int withoutSize = 0;
};
NiDX9RendererTestRecreateCounts NiDX9RendererTestGetRecreateCounts();
void NiDX9RendererTestResetRecreateCounts();

// The draw recorder: SetCameraData and every immediate draw of a geometry, in order (the sorter's
// draws appear in the order it made them). Process-wide; records only while started.
struct NiDX9RendererTestDraw {
    enum Kind { SET_CAMERA, RENDER_IMMEDIATE };
    Kind kind;
    const void* object;  // the camera or the geometry
    std::string name;    // its name, empty when it has none
};
void NiDX9RendererTestStartDrawRecorder();
void NiDX9RendererTestStopDrawRecorder();  // the record is kept
std::vector<NiDX9RendererTestDraw> NiDX9RendererTestGetDraws();
void NiDX9RendererTestClearDraws();

// The next count renderer copies of textures fail; 0 clears it. With always set, every copy fails
// until it is cleared.
void NiDX9RendererTestFailTexturePreparation(unsigned int count, bool always = false);

// The next count NiDX9SourceTextureData::InitializeFromD3DTexture calls refuse their texture
// (false, the reference left with the caller); 0 clears it.
void NiDX9RendererTestRefuseNextD3DTextures(unsigned int count);

// While set, NiDX9Renderer::GetRenderer answers null, whatever renderer lives.
void NiDX9RendererTestSetNoCurrentRenderer(bool noRenderer);
