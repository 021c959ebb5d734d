/*
 * Packs the blend switch, both blend factors, the test switch and the test function into the
 * inherited flags word, and keeps the test reference in a byte of its own. Getters shift a field
 * down and mask it, so enumerator values are the stored bits themselves. Type() is the key by
 * which a scene object keeps one property of this kind.
 */
#pragma once
// Alpha blending and testing. Flags: bit 0 blending on; bits 1–4 source factor; bits 5–8 destination
// factor; bit 9 alpha test on; bits 10–12 test function; bit 13 a no-sorter hint. The default,
// 0xEC, is source alpha over inverse source alpha with blending and testing off.

#include "platform/engine/scene/NiProperty.h"

class NiAlphaProperty : public NiProperty {
    NiDeclareRTTI;
    NiDeclareClone(NiAlphaProperty);

public:
    // Renumbering these changes the meaning of existing flags words and of DEFAULT_FLAGS. The
    // field has four bits, so 11 to 15 fit but name no factor.
    enum AlphaFunction {
        ALPHA_ONE = 0,
        ALPHA_ZERO = 1,
        ALPHA_SRCCOLOR = 2,
        ALPHA_INVSRCCOLOR = 3,
        ALPHA_DESTCOLOR = 4,
        ALPHA_INVDESTCOLOR = 5,
        ALPHA_SRCALPHA = 6,
        ALPHA_INVSRCALPHA = 7,
        ALPHA_DESTALPHA = 8,
        ALPHA_INVDESTALPHA = 9,
        ALPHA_SRCALPHASAT = 10
    };
    enum TestFunction {
        TEST_ALWAYS = 0,
        TEST_LESS = 1,
        TEST_EQUAL = 2,
        TEST_LESSEQUAL = 3,
        TEST_GREATER = 4,
        TEST_NOTEQUAL = 5,
        TEST_GREATEREQUAL = 6,
        TEST_NEVER = 7
    };
    // Decoded by the getters: (0xEC >> 1) & 0xF is 6, ALPHA_SRCALPHA; (0xEC >> 5) & 0xF is 7,
    // ALPHA_INVSRCALPHA; the test bits give TEST_ALWAYS.
    static constexpr unsigned short DEFAULT_FLAGS = 0xEC;
    static constexpr unsigned short BLEND_MASK = 0x0001;
    static constexpr unsigned short TEST_ENABLE_MASK = 0x0200;
    static constexpr unsigned short NO_SORTER_MASK = 0x2000;
    static constexpr int TYPE = ALPHA;

    NiAlphaProperty();
    int Type() const override { return TYPE; }

    bool GetAlphaBlending() const { return (m_uFlags & BLEND_MASK) != 0; }
    void SetAlphaBlending(bool on);
    AlphaFunction GetSrcBlendMode() const { return AlphaFunction((m_uFlags >> 1) & 0xF); }
    void SetSrcBlendMode(AlphaFunction function);
    AlphaFunction GetDestBlendMode() const { return AlphaFunction((m_uFlags >> 5) & 0xF); }
    void SetDestBlendMode(AlphaFunction function);
    bool GetAlphaTesting() const { return (m_uFlags & TEST_ENABLE_MASK) != 0; }
    void SetAlphaTesting(bool on);
    TestFunction GetTestMode() const { return TestFunction((m_uFlags >> 10) & 0x7); }
    void SetTestMode(TestFunction function);
    bool GetNoSorter() const { return (m_uFlags & NO_SORTER_MASK) != 0; }
    void SetNoSorter(bool on);
    unsigned char GetTestRef() const { return m_ucTestRef; }
    void SetTestRef(unsigned char ref) { m_ucTestRef = ref; }

private:
    unsigned char m_ucTestRef = 0;
};

NiSmartPointer(NiAlphaProperty);
