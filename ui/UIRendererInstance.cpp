#include "ui/UIRendererInstance.h"

#include "ui/gbUIRenderer.h"

gbUIRenderer* GetUIRendererInstance() {
    if (gbUIRenderer* live = GetLiveUIRenderer())
        return live;
    // The constructor registers the new renderer as the live one.
    return new gbUIRenderer;
}

bool IsLiveUIRenderer(const gbUIRenderer* renderer, uint32_t serial) {
    return renderer && renderer == GetLiveUIRenderer() && renderer->GetSerial() == serial;
}
