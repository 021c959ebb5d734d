// Pixels the fixed-function pipeline produces on a 16 × 16 back buffer.
#include "DeviceTestFixture.h"

namespace {

TEST_F(DeviceTest, PreTransformedQuadCoversExactlyItsPixels) {
  Use2D();
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0), D3D_OK);
  FillPixels(3, 5, 9, 12, 0xFFFFFFFF);
  const std::vector<uint32_t> frame = Frame();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= 3 && x < 9 && y >= 5 && y < 12;
      EXPECT_EQ(frame[y * kWidth + x] & 0xFFFFFF, inside ? 0xFFFFFFu : 0u) << x << "," << y;
    }
  }
}

}  // namespace
