#pragma once
// A rectangle by its sides. A camera's viewport is an NiRect<float> in fractions of the render
// target, y from the bottom: (0, 1, 1, 0) is the whole target.

template <class T>
class NiRect {
public:
    NiRect() = default;
    NiRect(T left, T right, T top, T bottom) : m_left(left), m_right(right), m_top(top), m_bottom(bottom) {}

    T GetWidth() const { return m_right - m_left; }
    T GetHeight() const { return m_top > m_bottom ? m_top - m_bottom : m_bottom - m_top; }
    bool operator==(const NiRect& r) const {
        return m_left == r.m_left && m_right == r.m_right && m_top == r.m_top && m_bottom == r.m_bottom;
    }

    T m_left = T(0);
    T m_right = T(1);
    T m_top = T(1);
    T m_bottom = T(0);
};
