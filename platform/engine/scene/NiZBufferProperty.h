#pragma once
// The depth test. Flags: bit 0 test on, bit 1 write on, bits 2 and up the test function. The
// default, 0xF, tests less-or-equal and writes.

#include "platform/engine/scene/NiProperty.h"

class NiZBufferProperty : public NiProperty {
    NiDeclareRTTI;
    NiDeclareClone(NiZBufferProperty);

public:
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
    static constexpr unsigned short DEFAULT_FLAGS = 0xF;
    static constexpr unsigned short TEST_MASK = 0x0001;
    static constexpr unsigned short WRITE_MASK = 0x0002;
    static constexpr int TYPE = ZBUFFER;

    NiZBufferProperty();
    int Type() const override { return TYPE; }

    bool GetZBufferTest() const { return (m_uFlags & TEST_MASK) != 0; }
    void SetZBufferTest(bool on);
    bool GetZBufferWrite() const { return (m_uFlags & WRITE_MASK) != 0; }
    void SetZBufferWrite(bool on);
    TestFunction GetTestFunction() const { return TestFunction((m_uFlags >> 2) & 0x7); }
    void SetTestFunction(TestFunction function);
};

NiSmartPointer(NiZBufferProperty);
