/*
 * Halves an RGBA8 picture by averaging 2x2 blocks; a caller builds a chain by feeding each result
 * back in, with input and output in separate buffers.
 */
#include "platform/render/MipChain.h"

#include <algorithm>
#include <cstddef>

namespace ts::render {

void HalvePicture(const uint8_t* rgba, int w, int h, std::vector<uint8_t>& out, int* outW, int* outH) {
  const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
  out.resize(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
  for (int y = 0; y < nh; ++y) {
    // A side of 1 stays 1: its only row (or column) is averaged with itself.
    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
    const uint8_t* r0 = rgba + static_cast<size_t>(y0) * static_cast<size_t>(w) * 4;
    const uint8_t* r1 = rgba + static_cast<size_t>(y1) * static_cast<size_t>(w) * 4;
    uint8_t* o = out.data() + static_cast<size_t>(y) * static_cast<size_t>(nw) * 4;
    for (int x = 0; x < nw; ++x) {
      // With w = 5 the output is 2 wide: x = 1 reads columns 2 and 3, and column 4 is dropped.
      const size_t a = static_cast<size_t>(std::min(2 * x, w - 1)) * 4;
      const size_t b = static_cast<size_t>(std::min(2 * x + 1, w - 1)) * 4;
      // Adding 2 rounds to nearest: 1, 2, 2, 2 gives 9 / 4 = 2.
      for (int c = 0; c < 4; ++c)
        o[static_cast<size_t>(x) * 4 + c] =
            static_cast<uint8_t>((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
    }
  }
  *outW = nw;
  *outH = nh;
}

}  // namespace ts::render
