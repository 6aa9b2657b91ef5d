#include "platform/render/procedural/Surfaces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace ts::art {
namespace {

int At(const std::vector<uint8_t>& px, int n, int x, int y) { return px[(static_cast<size_t>(y) * n + x) * 4]; }

// Surfaces multiply a mesh's colours: grey, opaque, never so dark the colour is
// lost, with a visible pattern, the same every build, and no seam when repeated.
TEST(Surfaces, GreyOpaquePatternedRepeatableAndSeamless) {
  const std::vector<std::string> names = SurfaceNames();
  ASSERT_EQ(names.size(), 3u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    for (int n : {32, 128}) {
      std::vector<uint8_t> px, again;
      ASSERT_TRUE(BuildSurface(name, n, px));
      ASSERT_TRUE(BuildSurface(name, n, again));
      EXPECT_EQ(px, again);
      ASSERT_EQ(px.size(), static_cast<size_t>(n * n * 4));
      int lo = 255, hi = 0;
      for (size_t i = 0; i < px.size(); i += 4) {
        EXPECT_EQ(px[i], px[i + 1]);
        EXPECT_EQ(px[i], px[i + 2]);
        EXPECT_EQ(px[i + 3], 255);
        lo = std::min<int>(lo, px[i]);
        hi = std::max<int>(hi, px[i]);
      }
      EXPECT_GE(lo, 140) << "too dark: the mesh colour would be lost";
      EXPECT_GE(hi - lo, 20) << "no pattern to see";
      // Across the wrap the picture changes no more, on average, than across the
      // middle line, where the same joints fall.
      auto meanStep = [&](int a, int b) {
        double sum = 0;
        for (int k = 0; k < n; ++k)
          sum += std::abs(At(px, n, a, k) - At(px, n, b, k)) + std::abs(At(px, n, k, a) - At(px, n, k, b));
        return sum / (2.0 * n);
      };
      EXPECT_LE(meanStep(n - 1, 0), meanStep(n / 2 - 1, n / 2) + 10);
    }
  }
}

TEST(Surfaces, UnknownNamesAndBadSizesBuildNothing) {
  std::vector<uint8_t> px(16, 7);
  EXPECT_FALSE(BuildSurface("marble", 64, px));
  EXPECT_TRUE(px.empty());
  for (int n : {0, 8, 100, 1024, -64}) {
    px.assign(4, 1);
    EXPECT_FALSE(BuildSurface("brick", n, px)) << n;
    EXPECT_TRUE(px.empty()) << n;
  }
}

}  // namespace
}  // namespace ts::art
