// Small PNG and JPEG files made in memory for the picture and feed tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ts::test {

/// A width x height PNG filled with one colour.
std::string MakePng(int width, int height, uint8_t r = 200, uint8_t g = 40, uint8_t b = 40);
/// A width x height baseline JPEG filled with one colour.
std::string MakeJpeg(int width, int height, uint8_t r = 40, uint8_t g = 200, uint8_t b = 40);
/// A valid PNG whose header claims width x height (the chunk's checksum fixed up).
std::string PngClaiming(uint32_t width, uint32_t height);

}  // namespace ts::test
