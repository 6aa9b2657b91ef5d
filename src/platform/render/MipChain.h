// Smaller copies of a picture for minified sampling, made on the CPU. Asking
// the driver for them renders into the texture, which on a software rasteriser
// first finishes every draw queued so far and compiles a blit program on first
// use: a first frame full of new sprites paid for that many times over.
#pragma once

#include <cstdint>
#include <vector>

namespace ts::render {

/// The next level of a mip chain under a w x h straight RGBA8 picture (top row
/// first): max(1, w/2) x max(1, h/2), each pixel the rounded average of the
/// 2x2 block above it (the last row or column of an odd side is dropped, as
/// drivers do). Writes the new size to *outW, *outH.
void HalvePicture(const uint8_t* rgba, int w, int h, std::vector<uint8_t>& out, int* outW, int* outH);

}  // namespace ts::render
