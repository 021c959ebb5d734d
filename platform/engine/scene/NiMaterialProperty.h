/*
 * Holds a material's colours, shininess and alpha as plain values with a revision number beside
 * them. The setters only store, unlike those of NiLight, which advance the revision themselves. A
 * caller can therefore change several values and then announce them together with one
 * SetRevisionID call, for example with GetRevisionID() + 1.
 */
#pragma once
// Surface colours for lighting: ambient 0.5, diffuse 0.5, specular 0, emissive 0 and alpha 1.0 by
// default. The revision number tells the renderer that the values changed: whoever changes them
// advances it.

#include "platform/engine/math/NiColor.h"
#include "platform/engine/scene/NiProperty.h"

class NiMaterialProperty : public NiProperty {
    NiDeclareRTTI;
    NiDeclareClone(NiMaterialProperty);

public:
    // The same value as Type() returns, usable at compile time without an object.
    static constexpr int TYPE = MATERIAL;

    NiMaterialProperty();
    int Type() const override { return TYPE; }

    const NiColor& GetAmbientColor() const { return m_kAmb; }
    void SetAmbientColor(const NiColor& color) { m_kAmb = color; }
    const NiColor& GetDiffuseColor() const { return m_kDiff; }
    void SetDiffuseColor(const NiColor& color) { m_kDiff = color; }
    const NiColor& GetSpecularColor() const { return m_kSpec; }
    void SetSpecularColor(const NiColor& color) { m_kSpec = color; }
    const NiColor& GetEmittance() const { return m_kEmit; }
    void SetEmittance(const NiColor& color) { m_kEmit = color; }
    float GetShineness() const { return m_fShine; }
    void SetShineness(float shine) { m_fShine = shine; }
    float GetAlpha() const { return m_fAlpha; }
    void SetAlpha(float alpha) { m_fAlpha = alpha; }

    unsigned int GetRevisionID() const { return m_uiRevID; }
    // Stores the number as given instead of adding to it, so passing the current number announces
    // nothing.
    void SetRevisionID(unsigned int revision) { m_uiRevID = revision; }

private:
    NiColor m_kAmb{0.5f, 0.5f, 0.5f};
    NiColor m_kDiff{0.5f, 0.5f, 0.5f};
    NiColor m_kSpec{0.0f, 0.0f, 0.0f};
    NiColor m_kEmit{0.0f, 0.0f, 0.0f};
    float m_fShine = 4.0f;
    float m_fAlpha = 1.0f;
    unsigned int m_uiRevID = 0;
};

NiSmartPointer(NiMaterialProperty);
