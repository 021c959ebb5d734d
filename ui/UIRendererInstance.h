#pragma once
// The process's UI renderer. There is at most one at a time; the first IUIRenderer::Release of it
// destroys it, and the next GetUIRendererInstance makes a new one with an empty texture store and
// draw context.

#include <cstdint>

class gbUIRenderer;

// The live renderer, made (on the current engine renderer's device) when there is none.
gbUIRenderer* GetUIRendererInstance();
// The live renderer, or null; never makes one.
gbUIRenderer* GetLiveUIRenderer();
// Whether renderer is still the live renderer made with that serial number (see
// gbUIRenderer::GetSerial), so that a new renderer at a freed one's address is not taken for it.
bool IsLiveUIRenderer(const gbUIRenderer* renderer, uint32_t serial);
