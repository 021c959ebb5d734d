/*
 * Packs the stencil switch, three actions, the draw mode and the test function into the inherited
 * flag word, and keeps the reference and mask as separate integers. Getters shift and mask the
 * word; the field setters pass the same shift and mask to SetField, so the two sides must change
 * together.
 */
#pragma once
// The stencil test and face culling. Flags: bit 0 test on; bits 1–3 fail action; bits 4–6 depth-fail
// action; bits 7–9 pass action; bits 10–11 which faces are drawn; bits 12–14 the test function.
// 0x4D80 is test off with both faces drawn.

#include "platform/engine/scene/NiProperty.h"

class NiStencilProperty : public NiProperty {
    NiDeclareRTTI;
    NiDeclareClone(NiStencilProperty);

public:
    // The values are stored as they are in a three-bit field, which these eight fill completely; a
    // ninth would be cut to a lower one.
    enum TestFunction {
        TEST_NEVER = 0,
        TEST_LESS = 1,
        TEST_EQUAL = 2,
        TEST_LESSEQUAL = 3,
        TEST_GREATER = 4,
        TEST_NOTEQUAL = 5,
        TEST_GREATEREQUAL = 6,
        TEST_ALWAYS = 7
    };
    // Stored in three bits, so 6 and 7 would fit but have no enumerator; the getters cast without
    // checking.
    enum Action {
        ACTION_KEEP = 0,
        ACTION_ZERO = 1,
        ACTION_REPLACE = 2,
        ACTION_INCREMENT = 3,
        ACTION_DECREMENT = 4,
        ACTION_INVERT = 5
    };
    // DRAW_CCW_OR_BOTH: the renderer's default culling of back faces.
    enum DrawMode { DRAW_CCW_OR_BOTH = 0, DRAW_CCW = 1, DRAW_CW = 2, DRAW_BOTH = 3 };
    // Test off, fail and depth-fail actions KEEP, pass action INCREMENT (0x4180 >> 7, & 0x7 = 3),
    // draw mode DRAW_CCW_OR_BOTH and test function GREATER (0x4180 >> 12 = 4).
    static constexpr unsigned short DEFAULT_FLAGS = 0x4180;
    static constexpr unsigned short ENABLE_MASK = 0x0001;
    // Also the index of this property's slot in NiPropertyState, whose GetStencil casts that slot
    // to this class.
    static constexpr int TYPE = STENCIL;

    NiStencilProperty();
    int Type() const override { return TYPE; }

    bool GetStencilOn() const { return (m_uFlags & ENABLE_MASK) != 0; }
    void SetStencilOn(bool on);
    Action GetStencilFailAction() const { return Action((m_uFlags >> 1) & 0x7); }
    void SetStencilFailAction(Action action) { SetField(1, 0x7, action); }
    Action GetStencilPassZFailAction() const { return Action((m_uFlags >> 4) & 0x7); }
    void SetStencilPassZFailAction(Action action) { SetField(4, 0x7, action); }
    Action GetStencilPassAction() const { return Action((m_uFlags >> 7) & 0x7); }
    void SetStencilPassAction(Action action) { SetField(7, 0x7, action); }
    DrawMode GetDrawMode() const { return DrawMode((m_uFlags >> 10) & 0x3); }
    void SetDrawMode(DrawMode mode) { SetField(10, 0x3, mode); }
    TestFunction GetStencilFunction() const { return TestFunction((m_uFlags >> 12) & 0x7); }
    // The topmost field; bit 15 belongs to none of these accessors.
    void SetStencilFunction(TestFunction function) { SetField(12, 0x7, function); }

    unsigned int GetStencilReference() const { return m_uiReference; }
    void SetStencilReference(unsigned int reference) { m_uiReference = reference; }
    unsigned int GetStencilMask() const { return m_uiMask; }
    void SetStencilMask(unsigned int mask) { m_uiMask = mask; }

private:
    void SetField(int shift, unsigned int mask, unsigned int value);

    unsigned int m_uiReference = 0;
    // Starts with all 32 bits set.
    unsigned int m_uiMask = 0xFFFFFFFF;
};

NiSmartPointer(NiStencilProperty);
