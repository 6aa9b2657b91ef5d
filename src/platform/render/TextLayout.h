// Text layout on top of a glyph source: UTF-8 decoding, kerning, alignment
// and line breaks. The renderer's glyph atlas is one source; tests use a fake.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "platform/render/Renderer.h"
#include "platform/render/UiGeometry.h"

namespace ts::render {

constexpr uint32_t kReplacementChar = 0xFFFD;

/// Decodes the code point at s[i] and moves i past it. Malformed or truncated
/// sequences, overlongs and surrogates give U+FFFD and skip one byte.
uint32_t NextCodepoint(std::string_view s, size_t& i);

/// A glyph's box relative to the pen on the baseline, y up, in the source's pixels.
struct GlyphBox {
  float advance = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  UvRect uv;
  bool visible = false;  // false for spaces and glyphs the atlas had no room for
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  /// Never fails: a missing glyph comes back as the font's fallback.
  virtual const GlyphBox& Glyph(uint32_t codepoint) = 0;
  virtual float Kerning(uint32_t prev, uint32_t codepoint) = 0;
  virtual float LineSkip() const = 0;
};

/// Kerning of pairs already asked for. The font library loads both glyphs to
/// answer, which costs time and heap on every call, and the same pairs come
/// back every frame.
class KerningMemo {
 public:
  template <class Lookup>
  float Get(uint32_t prev, uint32_t cp, Lookup&& lookup) {
    const uint64_t key = (static_cast<uint64_t>(prev) << 32) | cp;
    auto it = pairs_.find(key);
    if (it == pairs_.end()) it = pairs_.emplace(key, lookup()).first;
    return it->second;
  }

 private:
  std::unordered_map<uint64_t, float> pairs_;
};

/// Pen advance of the line starting at byte `begin`, up to '\n' or the end.
float LineWidth(std::string_view text, size_t begin, GlyphSource& src);

/// Widest line of the text in the source's pixels.
float MeasureLines(std::string_view text, GlyphSource& src);

/// Calls emit(const GlyphBox&, x0, y0, x1, y1) for every visible glyph, in
/// output pixels. (x, y) is the first line's baseline at the aligned edge;
/// later lines go down by the line skip.
template <class Emit>
void LayoutText(std::string_view text, float x, float y, float scale, TextAlign align, GlyphSource& src, Emit&& emit) {
  size_t i = 0;
  float baseline = y;
  for (;;) {
    const float width = LineWidth(text, i, src) * scale;
    float pen = x;
    if (align == TextAlign::Center) pen -= width * 0.5f;
    if (align == TextAlign::Right) pen -= width;
    uint32_t prev = 0;
    while (i < text.size() && text[i] != '\n') {
      const uint32_t cp = NextCodepoint(text, i);
      if (cp < 0x20) continue;
      if (prev) pen += src.Kerning(prev, cp) * scale;
      const GlyphBox& g = src.Glyph(cp);
      if (g.visible) emit(g, pen + g.x0 * scale, baseline + g.y0 * scale, pen + g.x1 * scale, baseline + g.y1 * scale);
      pen += g.advance * scale;
      prev = cp;
    }
    if (i >= text.size()) break;
    ++i;  // the line break
    baseline -= src.LineSkip() * scale;
  }
}

}  // namespace ts::render
