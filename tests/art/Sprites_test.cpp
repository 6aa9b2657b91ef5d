/*
 * Draws sprites by name into RGBA buffers and checks properties of the pixels, with no stored
 * reference pictures. Apart from a few direct Draw calls, images come from Drawn and are then read
 * by pixel index (Px, Alpha), by sprite-space position (PxAt, AlphaAt, AlphaPolar) or as summed
 * coverage (Ink). Pixel rows count down from the top, while sprite space runs from -1 to 1 with y
 * pointing up. Three parameterised suites apply shared rules to the list from Names(), two of them
 * less a set of exceptions, so a newly listed sprite joins them by itself. The later tests pin
 * down single pictures, and the last one checks the signed distance shapes directly.
 */
#include "platform/render/sprites/Sprites.h"

#include <gtest/gtest.h>

#include <array>

#include <climits>
#include <cmath>
#include <functional>
#include <set>

#include "platform/render/sprites/Raster.h"
#include "support/SpriteProbes.h"

namespace ts::sprites {
namespace {

// Uses EXPECT because gtest's ASSERT macros only work in functions returning void. A failed draw
// is therefore recorded and the caller carries on with whatever image came back.
SpriteImage Drawn(const std::string& name, int size) {
  SpriteImage s;
  std::string err;
  EXPECT_TRUE(Draw(name, size, s, &err)) << err;
  return s;
}

// Row-major with the top row first, four bytes per pixel: column 3, row 2 of a 64-wide sprite
// starts at byte (2 * 64 + 3) * 4 = 524. The caller must keep col and row in range, and the
// pointer lasts only as long as the sprite's buffer.
const uint8_t* Px(const SpriteImage& s, int col, int row) {
  return &s.rgba[(size_t(row) * size_t(s.width) + size_t(col)) * 4];
}
int Alpha(const SpriteImage& s, int col, int row) { return Px(s, col, row)[3]; }

using test::AlphaAt;
using test::AlphaPolar;
// Maps sprite space to the pixel holding the point; y is flipped because rows grow downwards. At
// width 128, ux = 0.3 gives 1.3 * 64 = 83.2, so column 83. The clamp matters at ux = 1, which
// would otherwise land on column 128, one past the end.
const uint8_t* PxAt(const SpriteImage& s, float ux, float uy) {
  return Px(s, std::clamp(int((ux + 1) * 0.5f * float(s.width)), 0, s.width - 1),
            std::clamp(int((1 - uy) * 0.5f * float(s.height)), 0, s.height - 1));
}

/// Summed alpha (in whole-pixel units) over pixels whose centre satisfies `where`.
double Ink(const SpriteImage& s, const std::function<bool(float, float)>& where = nullptr) {
  double sum = 0;
  for (int row = 0; row < s.height; ++row)
    for (int col = 0; col < s.width; ++col) {
      // The half-pixel shift samples the centre. With an even size no centre falls on 0: at 64
      // wide, columns 31 and 32 sit at about -0.016 and +0.016, so a test on the sign of x or y
      // splits the sprite without leaving pixels out.
      const float x = (float(col) + 0.5f) / float(s.width) * 2 - 1;
      const float y = 1 - (float(row) + 0.5f) / float(s.height) * 2;
      // Partly covered pixels count by their fraction, which makes the sum an area that hardly
      // depends on how edges fall on the grid. A null `where` takes in the whole sprite.
      if (!where || where(x, y)) sum += Alpha(s, col, row) / 255.0;
    }
  return sum;
}

// Sprites that paint their own colours; everything else must stay tintable.
const std::set<std::string> kColoured = {"coin",        "bar",         "star_full",     "signal_red",   "signal_green",
                                         "shadow_blob", "prize_wheel", "wheel_pointer", "claimed_stamp"};
// These reach the sprite's edges on purpose (9-slice).
const std::set<std::string> kEdgeToEdge = {"button", "panel"};

// ---------- every sprite ----------

class EachSprite : public ::testing::TestWithParam<std::string> {};

TEST_P(EachSprite, DrawsSquareWithInkSpaceAndSoftEdges) {
  for (int size : {64, 128}) {
    SCOPED_TRACE(size);
    const SpriteImage s = Drawn(GetParam(), size);
    ASSERT_EQ(s.width, size);
    ASSERT_EQ(s.height, size);
    // ASSERT, not EXPECT: the counts below mean nothing if the buffer does not match the stated
    // size.
    ASSERT_EQ(s.rgba.size(), size_t(size) * size_t(size) * 4);
    int opaque = 0, clear = 0, partial = 0;
    // Starts at 3 and steps by 4 to visit just the alpha bytes.
    for (size_t i = 3; i < s.rgba.size(); i += 4) {
      const int a = s.rgba[i];
      (a == 255 ? opaque : a == 0 ? clear : partial)++;
    }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(clear, 0);
    EXPECT_GT(partial, 0) << "no anti-aliased edge pixels";
  }
}

TEST_P(EachSprite, CoversTheSameShareOfTheSquareAtAnySize) {
  // Pictures are laid out in sprite space, not pixels: halving the size must
  // not change how much of the square is inked.
  const double small = Ink(Drawn(GetParam(), 64)) / (64.0 * 64.0);
  const double large = Ink(Drawn(GetParam(), 128)) / (128.0 * 128.0);
  // The relative part allows for edge rounding; the small constant keeps the limit from shrinking
  // to nothing for thin pictures. For a sprite covering half its square the allowance is 0.015 +
  // 0.002 = 0.017.
  EXPECT_NEAR(small, large, 0.03 * large + 0.002);
}

TEST_P(EachSprite, IsRepeatableAndKeepsNoStateBetweenDraws) {
  const SpriteImage first = Drawn(GetParam(), 96);
  // The picture drawn first must differ from the one under test, or leftovers from it could not
  // show up; hence the swap when coin itself is the parameter.
  const std::string other = GetParam() == "coin" ? "ring" : "coin";
  SpriteImage reused = Drawn(other, 96);  // same storage, a different picture in it
  ASSERT_TRUE(Draw(GetParam(), 96, reused));
  EXPECT_EQ(first.rgba, reused.rgba);
}

// Keeps the order of Names(). Working by exclusion means a new sprite has to meet the strict rules
// unless someone adds it to an exception set.
std::vector<std::string> NamesExcept(const std::set<std::string>& leaveOut) {
  std::vector<std::string> out;
  for (const std::string& n : Names())
    if (!leaveOut.count(n)) out.push_back(n);
  return out;
}
// Gives readable test names in place of indexes. gtest demands that these be unique and hold only
// letters, digits and underscores, so sprite names are bound by that too.
std::string ParamName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(Sprites, EachSprite, ::testing::ValuesIn(Names()), ParamName);

// A suite of its own, apart from EachSprite, so that the 9-slice pictures can be left out when it
// is instantiated.
class FramedSprite : public ::testing::TestWithParam<std::string> {};

TEST_P(FramedSprite, StaysInsideItsSquare) {
  // A picture that runs off its square would show a hard cut edge.
  for (int size : {64, 128}) {
    const SpriteImage s = Drawn(GetParam(), size);
    // One index walks all four sides at once, which works because the sprite is square.
    for (int i = 0; i < size; ++i) {
      ASSERT_EQ(Alpha(s, i, 0), 0) << "size " << size << " top row, column " << i;
      ASSERT_EQ(Alpha(s, i, size - 1), 0) << "size " << size << " bottom row, column " << i;
      ASSERT_EQ(Alpha(s, 0, i), 0) << "size " << size << " left column, row " << i;
      ASSERT_EQ(Alpha(s, size - 1, i), 0) << "size " << size << " right column, row " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sprites, FramedSprite, ::testing::ValuesIn(NamesExcept(kEdgeToEdge)), ParamName);

class TintableSprite : public ::testing::TestWithParam<std::string> {};

TEST_P(TintableSprite, IsWhiteEverywhere) {
  // Transparent pixels are white too, so filtering never pulls in a dark fringe.
  const SpriteImage s = Drawn(GetParam(), 64);
  const bool greyAllowed = GetParam() == "panel";  // its inner border is a shade darker
  for (size_t i = 0; i < s.rgba.size(); i += 4) {
    const uint8_t* p = &s.rgba[i];
    // Equal channels are required of the panel as well, so its border may be darker but never
    // coloured.
    ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << "pixel " << i / 4 << " is not grey";
    // The panel's exemption covers visible pixels only; where alpha is 0 it must be pure white
    // like the rest. The braces keep the if/else inside the ASSERT macro from pairing up with the
    // outer if.
    if (!greyAllowed || p[3] == 0) { ASSERT_EQ(p[0], 255) << "pixel " << i / 4 << " is not white"; }
  }
}

INSTANTIATE_TEST_SUITE_P(Sprites, TintableSprite, ::testing::ValuesIn(NamesExcept(kColoured)), ParamName);

// ---------- the catalogue and bad input ----------

TEST(Sprites, OffersEveryPictureTheInterfaceAsksFor) {
  const std::vector<std::string> names = Names();
  // A set drops repeats, so equal sizes prove the names unique. The check below runs one way: each
  // wanted name must be listed, but Names() may offer more.
  const std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size()) << "a name is listed twice";
  for (const char* want :
       {"spinner",    "icon_train",  "button",   "panel",      "circle",        "ring",        "pause",
        "play",       "home",        "retry",    "next",       "close",         "settings",    "sound_on",
        "sound_off",  "horn",        "light",    "camera",     "brake",         "gear_drive",  "gear_reverse",
        "arrow_left", "arrow_right", "arrow_up", "lock",       "unlock",        "coin",        "bar",
        "star_full",  "star_empty",  "check",    "gift",       "wheel_segment", "speedo_dial", "needle",
        "video",      "share",       "trophy",   "signal_red", "signal_green",  "shadow_blob"})
    EXPECT_TRUE(unique.count(want)) << want;
}

TEST(Sprites, UnknownNameFailsAndSaysWhich) {
  // The near misses show that matching is exact: neither a different case nor a trailing space is
  // forgiven.
  for (const std::string bad : {"nope", "", "Circle", "circle "}) {
    SpriteImage out = Drawn("circle", 32);  // leftovers must not survive a failed draw
    std::string err;
    EXPECT_FALSE(Draw(bad, 64, out, &err)) << '"' << bad << '"';
    EXPECT_EQ(out.width, 0);
    EXPECT_EQ(out.height, 0);
    EXPECT_TRUE(out.rgba.empty());
    // The name must appear in quotes, so that even the empty name leaves a visible "" in the
    // message.
    EXPECT_NE(err.find('"' + bad + '"'), std::string::npos) << err;
  }
  SpriteImage out;
  EXPECT_FALSE(Draw("nope", 64, out));  // no error string wanted: still just false
}

TEST(Sprites, SizesOutsideTheRangeClampToIt) {
  struct Case {
    int asked, drawn;
  };
  // INT_MIN and INT_MAX show that clamping comes before any size arithmetic that could overflow.
  // Around the lower limit, 31 must come out as kMinSize while 33 stays 33.
  for (Case c : {Case{INT_MIN, kMinSize}, Case{-5, kMinSize}, Case{0, kMinSize}, Case{31, kMinSize}, Case{33, 33},
                 Case{100, 100}, Case{kMaxSize, kMaxSize}, Case{kMaxSize + 1, kMaxSize}, Case{INT_MAX, kMaxSize}}) {
    const SpriteImage s = Drawn("ring", c.asked);
    EXPECT_EQ(s.width, c.drawn) << "asked " << c.asked;
    EXPECT_EQ(s.height, c.drawn) << "asked " << c.asked;
    EXPECT_EQ(s.rgba.size(), size_t(c.drawn) * size_t(c.drawn) * 4) << "asked " << c.asked;
  }
}

// ---------- where the ink goes ----------

TEST(Sprites, DirectionalPicturesLeanTheRightWay) {
  // These predicates are passed to Ink, which hands them pixel centres in sprite space, so y > 0
  // means the upper half.
  const auto left = [](float x, float) { return x < 0; };
  const auto right = [](float x, float) { return x > 0; };
  const auto top = [](float, float y) { return y > 0; };
  const auto bottom = [](float, float y) { return y < 0; };
  // `heavy` must hold more than `ratio` times the ink of `light`. For wheel_segment that means
  // over 20 times as much above the middle as below, while horn needs just 1.3 times as much on
  // the right.
  struct Case {
    const char* name;
    std::function<bool(float, float)> heavy, light;
    double ratio;
  };
  for (const Case& c :
       {Case{"arrow_left", left, right, 1.5}, Case{"arrow_right", right, left, 1.5}, Case{"arrow_up", top, bottom, 1.5},
        Case{"needle", right, left, 2}, Case{"wheel_segment", top, bottom, 20}, Case{"speedo_dial", top, bottom, 1.5},
        Case{"horn", right, left, 1.3}}) {
    const SpriteImage s = Drawn(c.name, 128);
    EXPECT_GT(Ink(s, c.heavy), c.ratio * Ink(s, c.light)) << c.name;
  }
}

TEST(Sprites, CircleIsRoundSymmetricAndAntiAliased) {
  const int n = 128;
  const SpriteImage s = Drawn("circle", n);
  for (int row = 0; row < n; ++row)
    for (int col = 0; col < n; ++col) {
      const int a = Alpha(s, col, row);
      // Mirroring left to right, top to bottom and across the diagonal together give all the
      // symmetries of a square: pixel (10, 20) is held against (117, 20), (10, 107) and (20, 10).
      // One alpha level is allowed for rounding.
      ASSERT_NEAR(a, Alpha(s, n - 1 - col, row), 1) << col << "," << row;
      ASSERT_NEAR(a, Alpha(s, col, n - 1 - row), 1) << col << "," << row;
      ASSERT_NEAR(a, Alpha(s, row, col), 1) << col << "," << row;
    }
  EXPECT_EQ(Alpha(s, n / 2, n / 2), 255);
  for (auto [c, r] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}}) EXPECT_EQ(Alpha(s, c, r), 0);
  // Coverage-based edges: the inked area matches the disc's true area and the
  // soft band is about one pixel wide all the way round.
  const double radiusPx = Ink(s, [](float x, float y) { return x * x + y * y < 1.1f; });
  // The disc's radius is 0.96 of the half width, 61.44 pixels here, so the area is about 11859
  // pixels and the 0.5% tolerance about 59. It is compared with radiusPx, which is summed ink and
  // thus an area as well.
  const double area = 3.14159265 * (0.96 * n / 2) * (0.96 * n / 2);
  EXPECT_NEAR(radiusPx, area, area * 0.005);
  int partial = 0;
  for (size_t i = 3; i < s.rgba.size(); i += 4) partial += s.rgba[i] > 0 && s.rgba[i] < 255;
  // About 386 pixels, which puts the accepted number of soft pixels between 232 and 965. Fewer
  // would mean hard steps, more would mean a blurred rim.
  const double circumference = 2 * 3.14159265 * 0.96 * n / 2;
  EXPECT_GT(partial, 0.6 * circumference);
  EXPECT_LT(partial, 2.5 * circumference);
}

TEST(Sprites, RingIsHollow) {
  const SpriteImage s = Drawn("ring", 64);
  EXPECT_EQ(AlphaAt(s, 0, 0), 0);
  // 33 degrees is there to test a spot off the axes, where the ring's edges cross the pixel grid
  // at a slant.
  for (float deg : {0.0f, 90.0f, 180.0f, 270.0f, 33.0f}) EXPECT_EQ(AlphaPolar(s, 0.84f, deg), 255) << deg;
}

TEST(Sprites, ButtonAndPanelNineSliceAtQuarterSizeCorners) {
  for (const char* name : {"button", "panel"}) {
    SCOPED_TRACE(name);
    const int n = 128;
    const SpriteImage s = Drawn(name, n);
    // Between the corners every row (and every column) is the same, so the
    // middle can stretch without changing the picture.
    for (int i = n / 4; i < 3 * n / 4; ++i)
      for (int j = 0; j < n; ++j)
        for (int k = 0; k < 4; ++k) {
          // For n = 128 rows 32 to 95 are compared with row 64, and the next line does the same
          // for columns. Colour is compared along with alpha because the panel's border is drawn
          // in shade, not in transparency.
          ASSERT_EQ(Px(s, j, i)[k], Px(s, j, n / 2)[k]) << "row " << i << " col " << j;
          ASSERT_EQ(Px(s, i, j)[k], Px(s, n / 2, j)[k]) << "col " << i << " row " << j;
        }
    // Solid right to the edge at the middle of each side, a round corner of
    // radius n/4 at each corner.
    EXPECT_EQ(Alpha(s, n / 2, 0), 255);
    EXPECT_EQ(Alpha(s, 0, n / 2), 255);
    // Two pixels past the 32-pixel corner the edge is solid again. Pixel (16, 0) in the next check
    // is about 35 pixels from the arc's centre at (32, 32) and so outside, whereas (16, 16) is
    // about 22 away and inside.
    EXPECT_EQ(Alpha(s, n / 4 + 2, 0), 255);
    EXPECT_EQ(Alpha(s, n / 8, 0), 0);
    EXPECT_EQ(Alpha(s, n - 1 - n / 8, n - 1), 0);
    EXPECT_GT(Alpha(s, n / 8, n / 8), 0);  // (n/8, n/8) lies inside the corner arc
  }
}

TEST(Sprites, PanelHasASubtleInnerBorder) {
  const int n = 128;
  const SpriteImage s = Drawn("panel", n);
  EXPECT_EQ(Px(s, n / 2, n / 2)[0], 255);
  // Scans inwards from the left edge along the middle row. The strict comparison keeps the
  // outermost column when several are equally dark. Reading red alone is enough, since
  // TintableSprite holds the panel to equal channels.
  int darkest = 255, where = -1;
  for (int col = 0; col < n / 2; ++col)
    if (Px(s, col, n / 2)[0] < darkest) darkest = Px(s, col, n / 2)[0], where = col;
  EXPECT_LT(darkest, 230) << "no border line";
  EXPECT_GT(darkest, 150) << "border is not subtle";
  // The line must lie inside the rim, not on it. This also fails when no pixel darker than 255 was
  // found and `where` is still -1.
  EXPECT_GT(where, 0);
  EXPECT_LT(where, n / 8);
  EXPECT_EQ(Alpha(s, where, n / 2), 255);
}

TEST(Sprites, SpinnerIsAnOpenArcFadingFromItsHead) {
  const SpriteImage s = Drawn("spinner", 128);
  EXPECT_EQ(AlphaPolar(s, 0.72f, 90), 255) << "head";
  EXPECT_EQ(AlphaPolar(s, 0.72f, 45), 0) << "gap";
  EXPECT_EQ(AlphaAt(s, 0, 0), 0) << "hollow";
  // Going back from the head along the tail the arc gets fainter, but never vanishes.
  int previous = 256;
  // Angles grow counter-clockwise from +x, so the tail leaves the head at the top and runs round
  // by the left and the bottom. `previous` starts at 256, above any alpha, so the first sample may
  // be fully opaque.
  for (float deg : {150.0f, 210.0f, 270.0f, 330.0f, 355.0f}) {
    const int a = AlphaPolar(s, 0.72f, deg);
    EXPECT_LT(a, previous) << deg;
    EXPECT_GT(a, 0) << deg;
    previous = a;
  }
  // `previous` now holds the alpha at 355 degrees, so the tail must have lost over two thirds of
  // its strength by then.
  EXPECT_LT(previous, 80);
}

TEST(Sprites, NeedlePointsRightFromTheCentre) {
  const SpriteImage s = Drawn("needle", 128);
  EXPECT_EQ(AlphaAt(s, 0, 0), 255) << "pivot";
  EXPECT_EQ(AlphaAt(s, 0.7f, 0), 255) << "along +x";
  EXPECT_EQ(AlphaAt(s, -0.7f, 0), 0);
  EXPECT_EQ(AlphaAt(s, 0, 0.5f), 0);
  EXPECT_EQ(AlphaAt(s, 0, -0.5f), 0);
  // The halves above and below the axis may differ by one pixel's worth of ink, so the needle does
  // not lean.
  EXPECT_NEAR(Ink(s, [](float, float y) { return y > 0; }), Ink(s, [](float, float y) { return y < 0; }), 1.0);
}

TEST(Sprites, SpeedoDialHasElevenMajorTicksOnAnArcOpenAtTheBottom) {
  const SpriteImage s = Drawn("speedo_dial", 128);
  // Takes the strongest alpha over a band of radii, so the checks ask whether the arc exists at an
  // angle without fixing its exact radius or width.
  auto arcAlpha = [&](float deg) {
    int best = 0;
    for (float r = 0.88f; r <= 0.96f; r += 0.01f) best = std::max(best, AlphaPolar(s, r, deg));
    return best;
  };
  // The scale runs clockwise from 210 degrees at 1.2 degrees per km/h. Its eleventh major tick, at
  // 200, falls on 210 - 240 = -30, so 208 and -28 lie just inside the two ends.
  for (float deg : {208.0f, 150.0f, 90.0f, 0.0f, -28.0f}) EXPECT_GT(arcAlpha(deg), 200) << deg;
  for (float deg : {-50.0f, -90.0f, 230.0f}) EXPECT_EQ(arcAlpha(deg), 0) << deg;
  // Only the long (major, every 20) ticks reach in to radius 0.72.
  int ticks = 0;
  bool inTick = false;
  // Starts and stops 5 degrees beyond the end ticks so that both are crossed whole. A step of 0.25
  // is exact in binary, so the angle does not drift over the 1000 steps.
  for (float deg = 215; deg >= -35; deg -= 0.25f) {
    const bool on = AlphaPolar(s, 0.72f, deg) > 128;
    // Counts only the change from off to on; a tick wide enough for several samples still counts
    // once.
    ticks += on && !inTick;
    inTick = on;
  }
  EXPECT_EQ(ticks, 11);
  EXPECT_GT(AlphaPolar(s, 0.72f, 210 - 1.2f * 20), 128) << "20 km/h";
  EXPECT_EQ(AlphaPolar(s, 0.72f, 210 - 1.2f * 10), 0) << "10 km/h is a short tick";
  EXPECT_GT(AlphaPolar(s, 0.8f, 210 - 1.2f * 10), 128) << "10 km/h short tick";
}

TEST(Sprites, WheelSegmentIsAnEighthOpeningUpwards) {
  const SpriteImage s = Drawn("wheel_segment", 128);
  // An eighth of a turn is 45 degrees, or 22.5 to either side of straight up: 18 is well inside
  // and 28 well outside.
  for (float deg : {90.0f, 90 - 18.0f, 90 + 18.0f}) EXPECT_EQ(AlphaPolar(s, 0.7f, deg), 255) << deg;
  for (float deg : {90 - 28.0f, 90 + 28.0f, 270.0f}) EXPECT_EQ(AlphaPolar(s, 0.7f, deg), 0) << deg;
  for (int row = 0; row < 128; ++row)
    for (int col = 0; col < 64; ++col) ASSERT_NEAR(Alpha(s, col, row), Alpha(s, 127 - col, row), 1);
}

// Segment k must sit at 90 - 60k degrees: the wheel turns counter-clockwise
// by k x 60 to bring it under the pointer at the top. Each segment is one
// colour across its width and differs from both neighbours.
TEST(Sprites, PrizeWheelSegmentsSitWhereTheirTurnBringsThemUp) {
  const SpriteImage s = Drawn("prize_wheel", 256);
  // Radius 0.6 is the probe circle for the colour checks. Alpha is left out here and looked at
  // separately at the end.
  auto colour = [&](float deg) {
    Vec2 p = sprites::Polar({0, 0}, 0.6f, deg);
    const uint8_t* px = PxAt(s, p.x, p.y);
    return std::array<int, 3>{px[0], px[1], px[2]};
  };
  // Adds up the three channel differences, so a slight shading within a segment passes as the same
  // colour while a real change of colour does not.
  auto far = [](std::array<int, 3> a, std::array<int, 3> b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
  };
  for (int k = 0; k < 6; ++k) {
    // A segment reaches 30 degrees either way, so probing at 20 stays clear of the dividers. Going
    // back 60 lands in the middle of the next segment; for k = 5 that is -270, the same direction
    // as 90, which closes the circle with segment 0.
    const float mid = 90.0f - 60.0f * float(k);
    EXPECT_FALSE(far(colour(mid - 20), colour(mid + 20))) << "segment " << k << " is not one colour";
    EXPECT_TRUE(far(colour(mid), colour(mid - 60))) << "segments " << k << " and " << k + 1 << " look alike";
  }
  // 60 degrees is the border between segment 0, centred on 90, and segment 1, centred on 30.
  EXPECT_EQ(AlphaPolar(s, 0.6f, 60), 255);  // a divider, not a hole
}

TEST(Sprites, PairedPicturesAreTellApart) {
  struct Case {
    const char* a;
    const char* b;
  };
  for (Case c : {Case{"lock", "unlock"}, Case{"gear_drive", "gear_reverse"}, Case{"gear_d_lit", "gear_r_lit"},
                 Case{"sound_on", "sound_off"}, Case{"star_full", "star_empty"}, Case{"signal_red", "signal_green"},
                 Case{"play", "next"}}) {
    const SpriteImage a = Drawn(c.a, 64), b = Drawn(c.b, 64);
    int differ = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
      int d = 0;
      // A pixel differs by its most changed channel, alpha included, so pairs that vary only in
      // shape count as well as pairs that vary only in colour. Over 81 of the 4096 pixels, about
      // 2%, must differ by more than 64.
      for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(a.rgba[i + k] - b.rgba[i + k]));
      differ += d > 64;
    }
    EXPECT_GT(differ, 64 * 64 / 50) << c.a << " vs " << c.b;
  }
}

// The gear faces show both letters; the one in use is the brighter half.
TEST(Sprites, GearFaceLightsTheGearInUse) {
  // Brightness here is alpha summed over one half. At 128 pixels that is at most 64 * 128 * 255 =
  // 2088960, which fits even a 32-bit long.
  auto half = [](const SpriteImage& s, bool left) {
    long sum = 0;
    for (int row = 0; row < s.height; ++row)
      for (int col = left ? 0 : s.width / 2; col < (left ? s.width / 2 : s.width); ++col) sum += Alpha(s, col, row);
    return sum;
  };
  const SpriteImage d = Drawn("gear_d_lit", 128), r = Drawn("gear_r_lit", 128);
  EXPECT_GT(half(d, true), half(d, false) * 1.3);
  EXPECT_GT(half(r, false), half(r, true) * 1.3);
  EXPECT_GT(half(d, false), 0) << "the other letter is still there, dimmed";
}

TEST(Sprites, UnlockRaisesItsShackle) {
  // Finds the first row from the top with a pixel more than half opaque, so a faint soft edge does
  // not count. An empty sprite gives its height, one past the last row.
  auto topRow = [](const SpriteImage& s) {
    for (int row = 0; row < s.height; ++row)
      for (int col = 0; col < s.width; ++col)
        if (Alpha(s, col, row) > 128) return row;
    return s.height;
  };
  const SpriteImage lock = Drawn("lock", 128), unlock = Drawn("unlock", 128);
  // Smaller row numbers are higher up, so the open shackle has to start at least 9 rows above the
  // closed one.
  EXPECT_LT(topRow(unlock) + 8, topRow(lock));
  // The closed shackle comes down on both sides; the open one only on the right.
  EXPECT_EQ(AlphaAt(lock, -0.36f, 0.22f), 255);
  EXPECT_EQ(AlphaAt(unlock, -0.36f, 0.22f), 0);
  EXPECT_EQ(AlphaAt(unlock, 0.36f, 0.22f), 255);
}

TEST(Sprites, StarsAndCoinAreGoldWithADarkerRim) {
  // Weighted brightness, with green counting most, so rim and face can be compared by a single
  // number.
  auto luma = [](const uint8_t* p) { return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]; };
  // Means fully opaque, with strong red, green no higher than red and blue clearly lowest.
  auto gold = [](const uint8_t* p) { return p[3] == 255 && p[0] > 200 && p[0] >= p[1] && p[1] > p[2] + 60; };
  const SpriteImage coin = Drawn("coin", 128), star = Drawn("star_full", 128), empty = Drawn("star_empty", 128);
  EXPECT_TRUE(gold(PxAt(coin, 0.5f, 0.2f)));
  // -0.8 is in radians, about -46 degrees, so this probes the coin's rim at the lower right. The
  // rim must pass as gold too and, in the next check, be at least 20 darker than the face.
  EXPECT_TRUE(gold(PxAt(coin, 0.88f * std::cos(-0.8f), 0.88f * std::sin(-0.8f))));
  EXPECT_LT(luma(PxAt(coin, 0.88f * std::cos(-0.8f), 0.88f * std::sin(-0.8f))), luma(PxAt(coin, 0.5f, 0.2f)) - 20);
  EXPECT_TRUE(gold(PxAt(star, 0, 0)));
  EXPECT_EQ(AlphaAt(empty, 0, -0.06f), 0) << "an empty star is just its outline";
  // The star is centred at y = -0.06, which puts its upper point at 0.84. The probe at 0.80 sits
  // just inside the tip, where the outline must be solid.
  const Vec2 tip = Polar({0, -0.06f}, 0.9f, 90);
  EXPECT_EQ(AlphaAt(empty, tip.x, tip.y - 0.04f), 255);
}

TEST(Sprites, SignalLampsAreTheirColourAndGlow) {
  struct Case {
    const char* name;
    // An index into the RGB bytes: 0 for red, 1 for green.
    int hue;
  };  // channel that must dominate
  for (Case c : {Case{"signal_red", 0}, Case{"signal_green", 1}}) {
    SCOPED_TRACE(c.name);
    const SpriteImage s = Drawn(c.name, 128);
    const uint8_t* lens = PxAt(s, 0.3f, -0.3f);
    EXPECT_EQ(lens[3], 255);
    for (int k = 0; k < 3; ++k)
      if (k != c.hue) { EXPECT_GT(lens[c.hue], 2 * lens[k]); }
    // Outside the hood the glow fades out: partly see-through, fainter further out.
    int previous = 255;
    // Starting `previous` at 255 instead of 256 makes the first sample prove that the glow is
    // already partly see-through.
    for (float r : {0.66f, 0.74f, 0.82f, 0.9f}) {
      const uint8_t* g = PxAt(s, r, 0);
      EXPECT_GT(g[3], 0) << r;
      EXPECT_LT(g[3], previous) << r;
      previous = g[3];
      for (int k = 0; k < 3; ++k)
        if (k != c.hue) { EXPECT_GT(g[c.hue], 2 * g[k]) << r; }
    }
  }
}

TEST(Sprites, ShadowBlobIsADarkDiscFadingOut) {
  const SpriteImage s = Drawn("shadow_blob", 128);
  EXPECT_GE(AlphaAt(s, 0, 0), 250);
  int previous = 256;
  // Nine samples, from 0.1 to 0.9. The limit of 0.95 lies between steps, so rounding in the
  // repeated addition cannot add or drop one.
  for (float r = 0.1f; r < 0.95f; r += 0.1f) {
    const int a = AlphaPolar(s, r, 30);
    EXPECT_LT(a, previous) << r;
    previous = a;
  }
  EXPECT_EQ(AlphaPolar(s, 0.99f, 0), 0);
  for (size_t i = 0; i < s.rgba.size(); i += 4)
    if (s.rgba[i + 3] > 0) { ASSERT_LT(s.rgba[i], 40) << "pixel " << i / 4; }
}

// ---------- the distance functions underneath ----------

TEST(SpriteShapes, DistancesAreSignedAndExact) {
  const Polygon square{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  // The same square wound the other way: the inside must be negative whatever the order of the
  // points.
  const Polygon clockwise{{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
  Polygon star;  // concave: the notches between the points are outside
  // Ten corners 36 degrees apart, starting at the top and alternating between radius 0.9 and 0.4.
  // The notch probe at radius 0.6 on an inner corner's angle is therefore outside the star, though
  // well within its outer radius.
  for (int i = 0; i < 10; ++i) star.Add(Polar({0, 0}, i % 2 ? 0.4f : 0.9f, 90 + 36.0f * float(i)));
  const Arc arc({0, 0}, 0.5f, 0, 90, 0.1f);
  // Starts at 90 degrees and sweeps by -90, covering the same quarter as `arc` in the other
  // direction. The final false gives square ends: the point 0.2 beyond the end is 0.2 away, where
  // a round cap would leave 0.1.
  const Arc backwards({0, 0}, 0.5f, 90, -90, 0.1f, false);
  struct Case {
    const char* what;
    float d;
    float want;
  };
  // Expected values follow from plain geometry. The square corner probe is 0.3 and 0.4 beyond the
  // sides, so 0.5 away; the round rect's corner arc is centred at (0.3, 0.3), so its probe is 0.2
  // * sqrt(2) away less the radius of 0.2. The star rows are reduced to -1 or 1, since only the
  // sign is under test there.
  const Case cases[] = {
      {"square centre", square.Dist({0, 0}), -0.5f},
      {"square side", square.Dist({0.8f, 0}), 0.3f},
      {"square corner", square.Dist({0.8f, 0.9f}), 0.5f},
      {"clockwise square centre", clockwise.Dist({0, 0}), -0.5f},
      {"clockwise square outside", clockwise.Dist({0, -0.7f}), 0.2f},
      {"star centre", star.Dist({0, 0}) < 0 ? -1.0f : 1.0f, -1},
      {"star notch", star.Dist(Polar({0, 0}, 0.6f, 90 + 36)) > 0 ? 1.0f : -1.0f, 1},
      {"star point", star.Dist(Polar({0, 0}, 0.8f, 90)) < 0 ? -1.0f : 1.0f, -1},
      {"round rect corner", RoundRect{{0, 0}, {0.5f, 0.5f}, 0.2f}.Dist({0.5f, 0.5f}), 0.2f * std::sqrt(2.0f) - 0.2f},
      {"capsule side", Capsule{{-0.5f, 0}, {0.5f, 0}, 0.1f}.Dist({0, 0.3f}), 0.2f},
      {"capsule end", Capsule{{-0.5f, 0}, {0.5f, 0}, 0.1f}.Dist({0.8f, 0}), 0.2f},
      {"arc middle", arc.Dist(Polar({0, 0}, 0.5f, 45)), -0.1f},
      {"arc past its end (round cap)", arc.Dist(Polar({0, 0}, 0.5f, -90)), 0.5f * std::sqrt(2.0f) - 0.1f},
      {"arc drawn clockwise", backwards.Dist(Polar({0, 0}, 0.55f, 45)), -0.05f},
      {"arc square cut", backwards.Dist({0.5f, -0.2f}), 0.2f},
      {"pie inside", Pie{{0, 0}, 1, 90, 22.5f}.Dist({0, 0.5f}), -0.5f * std::sin(22.5f * kDeg2Rad)},
      {"pie beside", Pie{{0, 0}, 1, 90, 22.5f}.Dist({0, -0.5f}), 0.5f},
      {"half plane", HalfPlane{{0, 0.3f}, {0, 1}}.Dist({5, 0.5f}), 0.2f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.d, c.want, 1e-4f) << c.what;
  // Along gives the fraction of the sweep covered, counted from the arc's own start. For
  // `backwards`, 80 degrees is 10 of 90 into the sweep, about 0.11.
  EXPECT_NEAR(arc.Along(Polar({0, 0}, 0.5f, 0)), 0, 1e-5f);
  EXPECT_NEAR(arc.Along(Polar({0, 0}, 0.5f, 45)), 0.5f, 1e-5f);
  EXPECT_NEAR(backwards.Along(Polar({0, 0}, 0.5f, 80)), 10.0f / 90, 1e-5f);
}

}  // namespace
}  // namespace ts::sprites
