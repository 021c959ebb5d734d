#pragma once
// What the renderer asks of its test hooks (NiDX9RendererTestHooks.h). Internal to the engine.

#include "platform/engine/renderer/NiDX9RendererTestHooks.h"

namespace NiDX9RendererHooks {

// Whether an armed creation failure applies to this Create (consumes it).
bool ConsumeCreateFailure();
// Whether a scripted false applies to this step (consumes the scripted result, true or false).
bool ConsumeStepFailure(NiDX9RendererTestStep step);
void CountRecreate(bool withSize);
bool IsDrawRecorderOn();
void RecordDraw(NiDX9RendererTestDraw::Kind kind, const void* object, const char* name);
// Whether this renderer copy of a texture is to fail (consumes one armed failure).
bool ConsumeTexturePreparationFailure();
// Whether this handed-over Direct3D texture is to be refused (consumes one armed refusal).
bool ConsumeD3DTextureRefusal();
bool IsNoCurrentRenderer();

}  // namespace NiDX9RendererHooks
