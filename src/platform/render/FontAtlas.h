// The UI font, rasterised with SDL_ttf a size at a time into one glyph atlas
// per size; text is drawn at the next size up and scaled down a little. An
// atlas starts small and doubles as glyphs arrive (most sizes only ever show a
// few digits and words), up to a cap after which it starts over.
#pragma once

#include <GLES3/gl3.h>
#include <SDL_ttf.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/AtlasPacker.h"
#include "platform/render/TextLayout.h"

namespace ts::render::detail {

constexpr std::array<int, 19> kFontSizes = {10, 12, 14, 16, 18, 20, 24, 28,  32, 36,
                                            40, 48, 56, 64, 72, 80, 96, 112, 128};

// The UI font opened once for every size: each open size would cost FreeType,
// HarfBuzz and SDL_ttf a face of their own (about 130 KB). Sizes set it to theirs
// before they measure or rasterise (only new glyphs and pairs do).
class SharedFont {
 public:
  SharedFont() = default;
  ~SharedFont() { Close(); }
  SharedFont(const SharedFont&) = delete;
  SharedFont& operator=(const SharedFont&) = delete;
  /// Opens the font at `px` the first time; false (TTF_GetError says why) when it cannot.
  bool Open(const std::string& path, int px);
  bool open() const { return font_ != nullptr; }
  /// The face, set to `px` (null when it is not open or will not take the size).
  TTF_Font* At(int px);
  void Close();

 private:
  TTF_Font* font_ = nullptr;
  int px_ = 0;
};

// One rasterised size of the UI font with its glyph atlas.
class FontBucket final : public GlyphSource {
 public:
  /// Uses the open `font` at `px`; `scratch` is shared by all sizes for pixel staging.
  FontBucket(int px, SharedFont* font, std::vector<uint8_t>* scratch);
  ~FontBucket() override;
  FontBucket(const FontBucket&) = delete;
  FontBucket& operator=(const FontBucket&) = delete;

  int px() const { return px_; }
  GLuint texture() const { return tex_; }
  /// Pixels the atlas holds (one byte each).
  size_t bytes() const { return static_cast<size_t>(packer_.width()) * static_cast<size_t>(packer_.height()); }
  /// Told when the atlas moved to a bigger texture: text already queued with the
  /// old one must draw from the new one, its coordinates times `uvScale`.
  using GrowHook = std::function<void(GLuint oldTexture, GLuint newTexture, float uvScale)>;
  void SetGrowHook(GrowHook hook) { onGrow_ = std::move(hook); }

  // Called between frames: an atlas that ran out of room starts over.
  void RecoverIfFull();

  const GlyphBox& Glyph(uint32_t cp) override;
  float Kerning(uint32_t prev, uint32_t cp) override;
  /// Looks up the kerning of every neighbouring pair in `text` (lines apart), of
  /// the pairs its digits make with any other digit in their place, and, when it
  /// holds a number, of every digit beside its spaces and marks: a counter changes
  /// its digits in play, and a pair first met then costs the heap.
  void PrepareKerning(std::string_view text);
  float LineSkip() const override { return lineSkip_; }

 private:
  static constexpr int kFirstSide = 256;
  static int MaxSide(int px) { return px <= 20 ? 512 : px <= 48 ? 1024 : 2048; }
  void NewTexture();
  void ClearAtlas();
  bool Grow();
  bool Rasterise(uint32_t cp, GlyphBox* box);

  int px_;
  SharedFont* font_;
  KerningMemo kerning_;
  GLuint tex_ = 0;
  ShelfPacker packer_;
  std::vector<uint8_t>* scratch_;
  std::unordered_map<uint32_t, GlyphBox> glyphs_;
  GlyphBox pending_;
  int ascent_ = 0;
  float lineSkip_ = 0;
  bool overflow_ = false;
  GrowHook onGrow_;
};

}  // namespace ts::render::detail
