/*
 * Decodes UTF-8 and measures text against a glyph source. MeasureLines cuts the text at newlines
 * and takes the largest LineWidth, which steps through code points with NextCodepoint and adds up
 * advances and kerning. Widths are unscaled.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>

namespace ts::render {

uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = 0;
  uint32_t cp = 0, min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    ++i;
    return kReplacementChar;
  }
  if (i + len > s.size()) {
    ++i;
    return kReplacementChar;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacementChar;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // The bytes C0 80 decode to 0, below the two-byte minimum 0x80, so they are refused. Only C0 is
  // skipped, and 80 then gives a second replacement character.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacementChar;
  }
  i += len;
  return cp;
}

float LineWidth(std::string_view text, size_t i, GlyphSource& src) {
  float pen = 0;
  uint32_t prev = 0;
  while (i < text.size() && text[i] != '\n') {
    const uint32_t cp = NextCodepoint(text, i);
    // Control characters add no width and leave prev alone, so kerning applies across them.
    if (cp < 0x20) continue;
    if (prev) pen += src.Kerning(prev, cp);
    pen += src.Glyph(cp).advance;
    prev = cp;
  }
  return pen;
}

float MeasureLines(std::string_view text, GlyphSource& src) {
  float widest = 0;
  size_t i = 0;
  for (;;) {
    widest = std::max(widest, LineWidth(text, i, src));
    size_t nl = text.find('\n', i);
    if (nl == std::string_view::npos) break;
    i = nl + 1;
  }
  return widest;
}

}  // namespace ts::render
