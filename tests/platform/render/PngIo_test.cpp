/*
 * Round-trips a small picture through WritePng and ReadPng on disk, with and without alpha, then
 * checks that failed calls return false with a message naming the path or size.
 */
#include "platform/render/PngIo.h"
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace ts::render {
namespace {

// The process id keeps test processes running at once from sharing a file.
std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "ts_render_" + std::to_string(::getpid()) + "_" + name;
}

TEST(PngFile, RoundTripsWithAndWithoutAlpha) {
  const int w = 3, h = 2;
  std::vector<uint8_t> px;
  // Pixel 2 is 80, 253, 2, 102: channels and pixels all differ, so a swap shows, and alpha stays
  // below 255, so losing it shows too.
  for (int i = 0; i < w * h; ++i)
    px.insert(px.end(), {uint8_t(i * 40), uint8_t(255 - i), uint8_t(i), uint8_t(100 + i)});
  for (bool alpha : {true, false}) {
    const std::string path = TempPath(alpha ? "rgba.png" : "rgb.png");
    std::string err;
    ASSERT_TRUE(WritePng(path, w, h, px.data(), alpha, &err)) << err;
    int rw = 0, rh = 0;
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadPng(path, &rw, &rh, &back, &err)) << err;
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    ASSERT_EQ(back.size(), px.size());
    for (size_t i = 0; i < px.size(); ++i) {
      const bool alphaByte = i % 4 == 3;
      // Written without alpha, pixel 0 must come back with 255 in byte 3, not its 100.
      EXPECT_EQ(back[i], alphaByte && !alpha ? 255 : px[i]) << "byte " << i;
    }
    std::remove(path.c_str());
  }
}

TEST(PngFile, ErrorsNameTheFile) {
  std::string err;
  const uint8_t px[4] = {1, 2, 3, 4};
  EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", 1, 1, px, true, &err));
  EXPECT_NE(err.find("/nonexistent-dir/x.png"), std::string::npos) << err;
  EXPECT_FALSE(WritePng(TempPath("empty.png"), 0, 4, px, true, &err));
  EXPECT_NE(err.find("0x4"), std::string::npos) << err;

  const std::string notPng = TempPath("not.png");
  // The temporary stream closes as this statement ends, so the text is in the file before ReadPng
  // opens it.
  std::ofstream(notPng) << "this is not a picture";
  int w, h;
  std::vector<uint8_t> out;
  EXPECT_FALSE(ReadPng(notPng, &w, &h, &out, &err));
  EXPECT_NE(err.find(notPng), std::string::npos) << err;
  EXPECT_FALSE(ReadPng(TempPath("missing.png"), &w, &h, &out, &err));
  EXPECT_NE(err.find("missing.png"), std::string::npos) << err;
  std::remove(notPng.c_str());
}

}  // namespace
}  // namespace ts::render
