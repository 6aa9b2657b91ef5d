/*
 * Feeds PNG and JPEG bytes built in memory to the decoder and checks the size, the RGBA pixels and
 * the error text that come back. A refused input must leave the picture empty and say why. The
 * last test covers the store that gives each added picture a name to find it by; that store is
 * shared static state, so the test clears it before and after.
 */
#include "platform/image/Picture.h"

#include <gtest/gtest.h>

#include "support/PictureBytes.h"

namespace ts::test {
namespace {

bool Decode(const std::string& bytes, Picture& out, std::string& err, const PictureLimits& limits = {}) {
  return DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, err, limits);
}

TEST(DecodePicture, ReadsPngAndJpegIntoRgba) {
  Picture p;
  std::string err;
  ASSERT_TRUE(Decode(MakePng(7, 3, 200, 40, 40), p, err)) << err;
  EXPECT_EQ(p.width, 7);
  EXPECT_EQ(p.height, 3);
  ASSERT_EQ(p.rgba.size(), 7u * 3 * 4);
  EXPECT_EQ(p.rgba[0], 200);
  EXPECT_EQ(p.rgba[3], 255);

  // The same Picture is decoded into again, so the JPEG's size and pixels must replace the PNG's
  // 84 bytes.
  ASSERT_TRUE(Decode(MakeJpeg(33, 17, 40, 200, 40), p, err)) << err;
  EXPECT_EQ(p.width, 33);
  EXPECT_EQ(p.height, 17);
  ASSERT_EQ(p.rgba.size(), 33u * 17 * 4);
  EXPECT_NEAR(p.rgba[1], 200, 6);  // lossy, but the colour survives
  EXPECT_EQ(p.rgba[3], 255);
}

TEST(DecodePicture, RefusesWhatIsNoGoodPicture) {
  const std::string png = MakePng(64, 64), jpeg = MakeJpeg(64, 64);
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"claims 100000 x 100000", PngClaiming(100000, 100000), "100000 x 100000 pixels is larger than the 4096 x 4096"},
      {"one pixel too wide", PngClaiming(4097, 1), "4097 x 1 pixels is larger"},
      {"truncated png", png.substr(0, png.size() / 2), "PNG refused"},
      {"png signature only", png.substr(0, 8), "PNG refused"},
      {"truncated jpeg", jpeg.substr(0, jpeg.size() / 2), "JPEG refused"},
      {"jpeg marker only", std::string("\xff\xd8\xff", 3), "JPEG refused"},
      {"html page", "<html>404</html>", "not a PNG or JPEG"},
      {"empty", "", "empty reply"},
  };
  // Each case starts with a fresh Picture, so a size or pixels found after the refusal would have
  // come from the failed decode.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture p;
    std::string err;
    EXPECT_FALSE(Decode(c.bytes, p, err));
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_TRUE(p.rgba.empty());
    EXPECT_EQ(p.width, 0);
  }
}

TEST(DecodePicture, TheLimitIsCheckedForJpegToo) {
  PictureLimits limits;
  limits.maxWidth = 32;
  limits.maxHeight = 32;
  Picture p;
  std::string err;
  // The limit is inclusive: 32 x 32 passes, while 33 x 8 fails on its width alone although it has
  // far fewer pixels.
  EXPECT_TRUE(Decode(MakeJpeg(32, 32), p, err, limits)) << err;
  EXPECT_FALSE(Decode(MakeJpeg(33, 8), p, err, limits));
  EXPECT_NE(err.find("33 x 8 pixels is larger than the 32 x 32 limit"), std::string::npos) << err;
}

TEST(Pictures, NamesFindTheirPicture) {
  Pictures::Clear();
  Picture a;
  a.width = 2;
  a.height = 1;
  // 2 x 1 pixels at 4 bytes each make 8 bytes.
  a.rgba.assign(8, 9);
  std::string name = Pictures::Add(std::move(a));
  std::string other = Pictures::Add(Picture{});
  EXPECT_NE(name, other);
  EXPECT_TRUE(Pictures::IsPictureName(name));
  ASSERT_TRUE(Pictures::Find(name));
  EXPECT_EQ(Pictures::Find(name)->width, 2);
  EXPECT_FALSE(Pictures::Find("circle"));
  EXPECT_FALSE(Pictures::Find("picture:999999"));
  Pictures::Clear();
  EXPECT_FALSE(Pictures::Find(name));
}

}  // namespace
}  // namespace ts::test
