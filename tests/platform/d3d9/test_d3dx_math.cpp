// D3DX matrices: row vectors, so that in A · B the transform A acts first.

#include "platform/d3d9/d3dx9math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Point {
    float x, y;
};

// The point (x, y, 0, 1) · m.
Point Apply(const D3DXMATRIX& m, float x, float y) {
    return {x * m._11 + y * m._21 + m._41, x * m._12 + y * m._22 + m._42};
}

TEST(D3DXMath, BuildersAndProductsActInRowVectorOrder) {
    const float quarter = float(M_PI / 2);
    D3DXMATRIX s, r, t, sr, srt, st;
    D3DXMatrixScaling(&s, 2.0f, 3.0f, 1.0f);
    D3DXMatrixRotationZ(&r, quarter);
    D3DXMatrixTranslation(&t, 100.0f, 50.0f, 0.0f);
    D3DXMatrixMultiply(&sr, &s, &r);
    D3DXMatrixMultiply(&srt, &sr, &t);
    D3DXMatrixMultiply(&st, &s, &t);

    const struct {
        const char* name;
        const D3DXMATRIX& m;
        Point in, out;
    } cases[] = {
        {"scaling", s, {1, 1}, {2, 3}},
        {"translation", t, {1, 1}, {101, 51}},
        // x turns towards y: on a y-down screen a quarter turn is clockwise.
        {"rotation", r, {1, 0}, {0, 1}},
        {"rotation of y", r, {0, 1}, {-1, 0}},
        {"scale then move", st, {1, 1}, {102, 53}},
        {"scale, rotate, move", srt, {1, 0}, {100, 52}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Point p = Apply(c.m, c.in.x, c.in.y);
        EXPECT_NEAR(p.x, c.out.x, 1e-4f);
        EXPECT_NEAR(p.y, c.out.y, 1e-4f);
    }
}

TEST(D3DXMath, IdentityAndInPlaceProduct) {
    D3DXMATRIX id, a, b, expected;
    D3DXMatrixIdentity(&id);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(id.m[i][j], i == j ? 1.0f : 0.0f);

    D3DXMatrixTranslation(&a, 1, 2, 3);
    D3DXMatrixScaling(&b, 2, 2, 2);
    D3DXMatrixMultiply(&expected, &a, &b);
    D3DXMatrixMultiply(&a, &a, &b);  // out is an input
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(a.m[i][j], expected.m[i][j]);
    EXPECT_EQ(a._41, 2.0f);  // the move is scaled too: it came first
}

}  // namespace
