// Triangles for the 2D overlay: rectangles with partial fills and rounded
// corners, and plain textured quads for glyphs. Pixels, bottom-left origin.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Renderer.h"

namespace ts::render {

/// One overlay vertex. `local`/`half`/`radius` feed the rounded-corner test in
/// the fragment shader; `mode` picks plain colour, picture or glyph alpha.
struct UiVertex {
  float x, y;
  float u, v;
  float r, g, b, a;
  float lx, ly;  // offset from the rect centre
  float hw, hh;  // half size of the whole rect (not the filled part)
  float radius;
  float mode;
};

enum class UiMode { Solid = 0, Picture = 1, Glyph = 2 };

/// Texture coordinates at the bottom-left and top-right corners of a rect.
struct UvRect {
  float u0 = 0, v0 = 1, u1 = 1, v1 = 0;  // pictures are stored top row first
};

/// Appends the filled part of `r` as a triangle list. Horizontal fills from
/// the left, Vertical from the bottom, Radial360 clockwise from 12 o'clock.
/// Nothing is added for empty rects or fill <= 0.
void AppendRect(std::vector<UiVertex>& out, Rect r, Color c, UvRect uv, float fillAmount, FillMethod method,
                float cornerRadius, UiMode mode);

/// Appends an axis-aligned quad with explicit texture coordinates.
void AppendQuad(std::vector<UiVertex>& out, float x0, float y0, float x1, float y1, UvRect uv, Color c, UiMode mode);

/// What a picture holds, block by block (kBlock x kBlock texels): blocks where
/// every texel is see-through, blocks of one flat colour, and the rest. A rect
/// showing the picture then skips the parts that read only see-through texels
/// and draws the flat ones as plain colour: sprites are mostly a flat shape
/// (a white icon, a button's face) on nothing.
struct PictureCells {
  static constexpr int kBlock = 4;
  int w = 0, h = 0;        // the picture, in texels
  int cols = 0, rows = 0;  // blocks; 0 when the picture is too big to keep them for
  // Counts over the blocks above and left of each block corner, (cols + 1) x (rows + 1),
  // so any box of blocks is checked with four look-ups each:
  std::vector<uint16_t> seen;       // blocks with a texel that is not fully see-through
  std::vector<uint16_t> notFlat;    // blocks whose texels are not all one colour
  std::vector<uint16_t> diffRight;  // blocks coloured unlike their right neighbour
  std::vector<uint16_t> diffDown;   // blocks coloured unlike the block under them
  std::vector<uint32_t> color;      // each block's first texel, RGBA with red lowest
  bool empty() const { return cols == 0; }
};
PictureCells ClassifyPicture(int w, int h, const uint8_t* rgba);

/// A box of a rect showing a whole picture: drawn with the picture, or as the
/// one colour every texel it can read has.
struct PicturePiece {
  float x0, y0, x1, y1;  // pixels, bottom-left origin
  bool flat;
  uint32_t color;  // when flat: RGBA with red lowest
  Rect rect() const { return {x0, y0, x1 - x0, y1 - y0}; }
};
/// Reused between calls, so splitting allocates nothing once warm.
struct PictureSplit {
  std::vector<PicturePiece> pieces;
  std::vector<PicturePiece> open, next, row;
};

/// Splits a rect showing the whole `cells` picture into pieces of the picture
/// and flat pieces, leaving out the parts that read only see-through texels.
/// Each piece keeps clear of other texels by the sampler's reach (a shrunk
/// picture is read from its smaller levels, a few texels around each pixel).
/// The pieces lie on whole pixels, inside the rect. False (and no pieces) when
/// nothing would be saved: the rect is then drawn whole.
bool SplitPicture(Rect r, const PictureCells& cells, PictureSplit& out);

/// The pieces of rects, remembered: a HUD shows the same pictures at the same
/// rects frame after frame, and splitting one costs more than drawing its pieces.
class SplitMemo {
 public:
  /// What SplitPicture gives for picture `id` (with `cells`) at `r`: its pieces,
  /// or nullptr when it is drawn whole. Valid until the next call.
  const std::vector<PicturePiece>* Split(uint32_t id, Rect r, const PictureCells& cells, PictureSplit& scratch);
  /// Drops what is kept for a picture that is gone.
  void Forget(uint32_t id);

  static constexpr size_t kEntries = 64;  // more rects than a screen's pictures

 private:
  struct Entry {
    uint32_t id = 0;  // 0: free
    Rect r{};
    bool split = false;
    uint64_t used = 0;
    std::vector<PicturePiece> pieces;  // capacity kept when the entry is reused
  };
  std::vector<Entry> entries_;
  uint64_t clock_ = 0;
};

/// A box on the screen, pixels, bottom-left origin.
struct UiBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  /// Whether the two share any area; boxes that only touch share no pixel.
  bool Overlaps(const UiBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  void Add(const UiBox& o);
};
/// The box around vertices [first, first + count) of `v`.
UiBox BoxOf(const std::vector<UiVertex>& v, int first, int count);

/// Appends the part `piece` of rect `whole`, with the texture coordinates the
/// whole rect has there.
void AppendPart(std::vector<UiVertex>& out, Rect whole, Rect piece, Color c, UvRect uv, UiMode mode);

}  // namespace ts::render
