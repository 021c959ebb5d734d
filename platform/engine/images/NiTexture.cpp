/*
 * Ties a renderer's copy to its texture's lifetime: replacing the copy or destroying the texture
 * deletes it.
 */
#include "platform/engine/images/NiTexture.h"

NiImplementRTTI(NiTexture, NiObjectNET);

NiTexture::RendererData::~RendererData() = default;

NiTexture::~NiTexture() { delete m_pkRendererData; }

void NiTexture::SetRendererData(RendererData* data) {
    // Setting the same pointer again must do nothing, or the delete below would leave it dangling.
    if (data == m_pkRendererData)
        return;
    delete m_pkRendererData;
    m_pkRendererData = data;
}
