/*
 * Checks UTF-8 decoding and text layout against results worked out by hand. The decoding test
 * walks a byte string with NextCodepoint until the index reaches the end. The layout tests run
 * MeasureLines and LayoutText over a fake glyph source with round metrics, and compare the boxes
 * handed to the draw callback with what anchor, scale, kerning and line skip should give. Y grows
 * upward, so later lines have smaller y.
 */
#include "platform/render/TextLayout.h"

#include <gtest/gtest.h>

#include <map>

namespace ts::render {
namespace {

TEST(Utf8Decode, DecodesAndReplacesMalformedInput) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<uint32_t> cps;
  } cases[] = {
      {"ascii", "Ab", {'A', 'b'}},
      {"two byte", "\xC3\xA9", {0xE9}},
      {"three byte", "\xE2\x82\xAC!", {0x20AC, '!'}},
      {"four byte", "\xF0\x9F\x9A\x82", {0x1F682}},
      {"stray continuation",
       "\x80"
       "a",
       {kReplacementChar, 'a'}},
      {"truncated", "a\xE2\x82", {'a', kReplacementChar, kReplacementChar}},
      {"overlong", "\xC0\xAF", {kReplacementChar, kReplacementChar}},
      {"surrogate", "\xED\xA0\x80", {kReplacementChar, kReplacementChar, kReplacementChar}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {kReplacementChar, kReplacementChar, kReplacementChar, kReplacementChar}},
      {"bad lead",
       "\xFF"
       "z",
       {kReplacementChar, 'z'}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    // The loop has no step of its own: NextCodepoint must move i forward on every call, malformed
    // input included, or this would not end.
    for (size_t i = 0; i < c.bytes.size();) got.push_back(NextCodepoint(c.bytes, i));
    EXPECT_EQ(got, c.cps) << c.name;
  }
}

// Monospace-ish fake: every glyph is 10 wide and 12 tall, 'W' is 20 wide,
// spaces are invisible, and "AV" kerns by -3.
class FakeFont final : public GlyphSource {
 public:
  const GlyphBox& Glyph(uint32_t cp) override {
    // Metrics are filled in on first use only. Map nodes stay put on insertion, so references
    // returned earlier remain valid as more glyphs are added.
    auto [it, fresh] = boxes_.try_emplace(cp);
    if (fresh) {
      GlyphBox& b = it->second;
      b.advance = cp == 'W' ? 20.0f : 10.0f;
      b.x0 = 1;
      b.x1 = b.advance - 1;
      b.y0 = -2;
      b.y1 = 10;
      b.visible = cp != ' ';
    }
    return it->second;
  }
  float Kerning(uint32_t a, uint32_t b) override { return a == 'A' && b == 'V' ? -3.0f : 0.0f; }
  float LineSkip() const override { return 15; }

 private:
  std::map<uint32_t, GlyphBox> boxes_;
};

struct Placed {
  float x0, y0, x1, y1;
};

std::vector<Placed> Layout(const std::string& s, float x, float y, float scale, TextAlign a) {
  FakeFont f;
  std::vector<Placed> out;
  LayoutText(s, x, y, scale, a, f, [&](const GlyphBox&, float x0, float y0, float x1, float y1) {
    out.push_back({x0, y0, x1, y1});
  });
  return out;
}

TEST(TextLayout, MeasuresAdvancesKerningAndWidestLine) {
  FakeFont f;
  EXPECT_FLOAT_EQ(MeasureLines("", f), 0);
  EXPECT_FLOAT_EQ(MeasureLines("abc", f), 30);
  // 10 - 3 + 10: the kerning is taken off between the two advances.
  EXPECT_FLOAT_EQ(MeasureLines("AV", f), 17);
  EXPECT_FLOAT_EQ(MeasureLines("W W", f), 50);
  EXPECT_FLOAT_EQ(MeasureLines("ab\nabcd\nc", f), 40);
  EXPECT_FLOAT_EQ(MeasureLines("\xC3\xA9\xC3\xA9", f), 20);  // two code points, not four bytes
}

TEST(TextLayout, AlignsEachLineOnTheAnchor) {
  struct Case {
    TextAlign align;
    // Left edge of the 30 wide line: 100 - 30 / 2 = 85 centred, 100 - 30 = 70 right-aligned.
    float firstLeft;
  } cases[] = {{TextAlign::Left, 100}, {TextAlign::Center, 85}, {TextAlign::Right, 70}};
  for (const Case& c : cases) {
    auto g = Layout("abc", 100, 50, 1, c.align);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_FLOAT_EQ(g[0].x0, c.firstLeft + 1);
    EXPECT_FLOAT_EQ(g[2].x1, c.firstLeft + 29);
    // The y passed in is the baseline: glyph boxes run from 2 below it to 10 above.
    EXPECT_FLOAT_EQ(g[0].y0, 48);
    EXPECT_FLOAT_EQ(g[0].y1, 60);
  }
  // Lines are aligned separately and go down by the line skip.
  auto g = Layout("ab\nabcd", 100, 50, 2, TextAlign::Right);
  ASSERT_EQ(g.size(), 6u);
  EXPECT_FLOAT_EQ(g[1].x1, 100 - 2);
  EXPECT_FLOAT_EQ(g[5].x1, 100 - 2);
  EXPECT_FLOAT_EQ(g[0].x0, 100 - 40 + 2);
  EXPECT_FLOAT_EQ(g[2].x0, 100 - 80 + 2);
  // The second line at scale 2: one skip of 15 * 2 down, then the box bottom 2 * 2 below that
  // baseline.
  EXPECT_FLOAT_EQ(g[2].y0, 50 - 30 - 4);
}

TEST(TextLayout, KerningAndInvisibleGlyphsMoveThePen) {
  auto g = Layout("AV W", 0, 0, 1, TextAlign::Left);
  ASSERT_EQ(g.size(), 3u);  // the space draws nothing
  EXPECT_FLOAT_EQ(g[1].x0, 10 - 3 + 1);
  // The pen stands at 27 after 'A', kerned 'V' and the space: 10 - 3 + 10 + 10.
  EXPECT_FLOAT_EQ(g[2].x0, 27 + 1);
  EXPECT_TRUE(Layout("", 0, 0, 1, TextAlign::Center).empty());
  EXPECT_EQ(Layout("a\n\nb\n", 0, 0, 1, TextAlign::Left).size(), 2u);
  // The empty middle line still takes a line skip, so 'b' sits at -2 * 15.
  EXPECT_FLOAT_EQ(Layout("a\n\nb", 0, 0, 1, TextAlign::Left)[1].y0, -30 - 2);
}

}  // namespace
}  // namespace ts::render
