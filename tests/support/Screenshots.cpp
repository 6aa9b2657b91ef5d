/*
 * Reads a rendered frame back through a PNG on disk, deleting the file before its bytes are
 * decoded, so that a picture that fails to decode leaves no file behind either.
 */
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/image/Picture.h"

namespace ts::test {

std::vector<uint8_t> ScreenshotRgba(render::Renderer& renderer, const std::string& png) {
  std::string err;
  EXPECT_TRUE(renderer.SaveScreenshot(png, &err)) << err;
  std::ifstream in(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::remove(png.c_str());
  Picture pic;
  EXPECT_TRUE(DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), pic, err)) << err;
  return pic.rgba;
}

}  // namespace ts::test
