// The UI font, rasterised with SDL_ttf a size at a time into one glyph atlas
// per size; text is drawn at the next size up and scaled down a little.
#pragma once

#include <GLES3/gl3.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/AtlasPacker.h"
#include "platform/render/TextLayout.h"

namespace ts::render::detail {

constexpr std::array<int, 19> kFontSizes = {10, 12, 14, 16, 18, 20, 24, 28, 32, 36,
                                            40, 48, 56, 64, 72, 80, 96, 112, 128};

// One rasterised size of the UI font with its glyph atlas.
class FontBucket final : public GlyphSource {
 public:
  /// Takes the font; `scratch` is shared by all sizes for pixel staging.
  FontBucket(int px, TTF_Font* font, std::vector<uint8_t>* scratch);
  ~FontBucket() override;
  FontBucket(const FontBucket&) = delete;
  FontBucket& operator=(const FontBucket&) = delete;

  int px() const { return px_; }
  GLuint texture() const { return tex_; }

  // Called between frames: an atlas that ran out of room starts over.
  void RecoverIfFull();

  const GlyphBox& Glyph(uint32_t cp) override;
  float Kerning(uint32_t prev, uint32_t cp) override;
  float LineSkip() const override { return lineSkip_; }

 private:
  static int AtlasSide(int px) { return px <= 20 ? 512 : px <= 48 ? 1024 : 2048; }
  void ClearAtlas();
  bool Rasterise(uint32_t cp, GlyphBox* box);

  int px_;
  TTF_Font* font_;
  GLuint tex_ = 0;
  ShelfPacker packer_;
  std::vector<uint8_t>* scratch_;
  std::unordered_map<uint32_t, GlyphBox> glyphs_;
  GlyphBox pending_;
  int ascent_ = 0;
  float lineSkip_ = 0;
  bool overflow_ = false;
};

}  // namespace ts::render::detail
