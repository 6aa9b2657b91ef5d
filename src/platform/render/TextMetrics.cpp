#include "platform/render/TextMetrics.h"

#include <SDL_ttf.h>

#include <unordered_map>

#include "platform/render/LeakScope.h"
#include "platform/render/TextLayout.h"

namespace ts::render {

namespace {

constexpr int kReferencePx = 64;

// One font opened at a reference size; widths scale linearly from it.
class MetricsFont final : public GlyphSource {
 public:
  MetricsFont() {
    LeakScope quiet;
    const std::string path = FindUiFont(nullptr);
    if (path.empty()) return;
    // A hold of its own on SDL_ttf (it counts them): a renderer closing its
    // hold must not shut the library under this font.
    if (TTF_Init() != 0) return;
    font_ = TTF_OpenFont(path.c_str(), kReferencePx);
    if (font_) lineSkip_ = static_cast<float>(TTF_FontLineSkip(font_));
  }
  bool ok() const { return font_ != nullptr; }

  const GlyphBox& Glyph(uint32_t cp) override {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    GlyphBox g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    uint32_t use = TTF_GlyphIsProvided32(font_, cp) ? cp : kReplacementChar;
    if (TTF_GlyphMetrics32(font_, use, &minx, &maxx, &miny, &maxy, &advance) == 0) {
      g.advance = static_cast<float>(advance);
      g.x0 = static_cast<float>(minx);
      g.x1 = static_cast<float>(maxx);
      g.visible = maxx > minx;
    }
    return glyphs_.emplace(cp, g).first->second;
  }
  float Kerning(uint32_t prev, uint32_t cp) override {
    return kerning_.Get(prev, cp, [&] { return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font_, prev, cp)); });
  }
  float LineSkip() const override { return lineSkip_; }

 private:
  KerningMemo kerning_;
  TTF_Font* font_ = nullptr;  // kept for the process: measuring goes on until exit
  float lineSkip_ = kReferencePx * 1.17f;
  std::unordered_map<uint32_t, GlyphBox> glyphs_;
};

MetricsFont* Font() {
  static MetricsFont* font = [] {
    LeakScope quiet;
    return new MetricsFont();
  }();
  return font->ok() ? font : nullptr;
}

float LineAdvance(std::string_view line, float sizePx) {
  if (MetricsFont* f = Font()) return LineWidth(line, 0, *f) * sizePx / kReferencePx;
  // No font: DejaVu Sans Bold averages a little over 0.6 of its size per letter.
  size_t letters = 0;
  for (size_t i = 0; i < line.size() && line[i] != '\n';) {
    NextCodepoint(line, i);
    ++letters;
  }
  return static_cast<float>(letters) * sizePx * 0.62f;
}

}  // namespace

float MeasureUiText(std::string_view utf8, float sizePx) {
  float widest = 0;
  size_t begin = 0;
  for (;;) {
    size_t end = utf8.find('\n', begin);
    widest =
        std::max(widest, LineAdvance(utf8.substr(begin, end == std::string_view::npos ? end : end - begin), sizePx));
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
  return widest;
}

float UiLineSkip(float sizePx) {
  if (MetricsFont* f = Font()) return f->LineSkip() * sizePx / kReferencePx;
  return sizePx * 1.17f;
}

namespace {

// Lines are views into `utf8`: words are joined by the one space that
// separated them, so a line is always a stretch of the source, and wrapping
// needs no copies.
template <typename Emit>
void WrapLines(std::string_view utf8, float sizePx, float maxWidth, Emit&& emit) {
  size_t begin = 0;
  for (;;) {
    const size_t end = utf8.find('\n', begin);
    std::string_view para = utf8.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
    std::string_view line;
    size_t lineStart = 0;
    size_t i = 0;
    while (i <= para.size()) {
      size_t space = para.find(' ', i);
      if (space == std::string_view::npos) space = para.size();
      const std::string_view word = para.substr(i, space - i);
      const std::string_view tried = line.empty() ? word : para.substr(lineStart, space - lineStart);
      if (!line.empty() && LineAdvance(tried, sizePx) > maxWidth) {
        emit(line);
        line = word;
        lineStart = i;
      } else {
        if (line.empty()) lineStart = i;
        line = tried;
      }
      i = space + 1;
    }
    emit(line);
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
}

}  // namespace

std::vector<std::string> WrapUiText(std::string_view utf8, float sizePx, float maxWidth) {
  std::vector<std::string> lines;
  WrapLines(utf8, sizePx, maxWidth, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

int WrapUiTextInto(std::string_view utf8, float sizePx, float maxWidth, std::string& out) {
  out.clear();
  int count = 0;
  WrapLines(utf8, sizePx, maxWidth, [&](std::string_view line) {
    if (count++) out += '\n';
    out += line;
  });
  return count;
}

}  // namespace ts::render
