/*
 * Builds the triangle lists of the 2D overlay and finds which parts of a picture need no texture
 * at all. Boxes and fans alike end in Push, which measures each vertex against the whole rect, so
 * a part looks just as it would inside the full shape. ClassifyPicture sums a picture up in tables
 * of block counts; SplitPicture asks them, cell by cell, what the sampler can reach and merges
 * equal cells into pieces. SplitMemo keeps the results by picture id and exact rect.
 */
#include "platform/render/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ts::render {

namespace {

struct Shape {
  Rect r;
  Color c;
  UvRect uv;
  float radius;
  float mode;
};

// Blends the texture coordinates by position in the whole rect: with s.r.x 100, width 50 and px
// 125, tx is 0.5 and u lies midway between u0 and u1. It divides by the rect's size, so callers
// turn away empty rects first.
void Push(std::vector<UiVertex>& out, const Shape& s, float px, float py) {
  const float hw = s.r.w * 0.5f, hh = s.r.h * 0.5f;
  const float tx = (px - s.r.x) / s.r.w, ty = (py - s.r.y) / s.r.h;
  UiVertex v;
  v.x = px;
  v.y = py;
  v.u = s.uv.u0 + (s.uv.u1 - s.uv.u0) * tx;
  v.v = s.uv.v0 + (s.uv.v1 - s.uv.v0) * ty;
  v.r = s.c.r;
  v.g = s.c.g;
  v.b = s.c.b;
  v.a = s.c.a;
  v.lx = px - (s.r.x + hw);
  v.ly = py - (s.r.y + hh);
  v.hw = hw;
  v.hh = hh;
  v.radius = s.radius;
  v.mode = s.mode;
  out.push_back(v);
}

void PushBox(std::vector<UiVertex>& out, const Shape& s, float x0, float y0, float x1, float y1) {
  Push(out, s, x0, y0);
  Push(out, s, x1, y0);
  Push(out, s, x1, y1);
  Push(out, s, x0, y0);
  Push(out, s, x1, y1);
  Push(out, s, x0, y1);
}

bool Usable(Rect r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h) && r.w > 0 && r.h > 0;
}

}  // namespace

void AppendRect(std::vector<UiVertex>& out, Rect r, Color c, UvRect uv, float fill, FillMethod method,
                float cornerRadius, UiMode mode) {
  // Written as !(fill > 0) so that a NaN fill is dropped too.
  if (!Usable(r) || !(fill > 0)) return;
  fill = std::min(fill, 1.0f);
  const float hw = r.w * 0.5f, hh = r.h * 0.5f;
  Shape s{r, c, uv, std::clamp(cornerRadius, 0.0f, std::min(hw, hh)), static_cast<float>(mode)};
  const float x1 = r.x + r.w, y1 = r.y + r.h;
  if (fill >= 1.0f) {
    PushBox(out, s, r.x, r.y, x1, y1);
    return;
  }
  switch (method) {
    case FillMethod::Horizontal: PushBox(out, s, r.x, r.y, r.x + r.w * fill, y1); return;
    case FillMethod::Vertical: PushBox(out, s, r.x, r.y, x1, r.y + r.h * fill); return;
    case FillMethod::Radial360: break;
  }
  // A fan from the centre. Angles run clockwise from straight up; the outline
  // follows the rect edge, so the rect corners are fan vertices too.
  const float cx = r.x + hw, cy = r.y + hh;
  const float end = fill * 2.0f * kPi;
  // Finds where the ray at angle theta leaves the rect: the nearer of the vertical and the
  // horizontal side. A ray along an axis never meets the sides parallel to it, so that distance
  // becomes 1e30 instead of a division by nearly zero.
  auto edge = [&](float theta, float& px, float& py) {
    float dx = std::sin(theta), dy = std::cos(theta);
    float t = std::min(std::fabs(dx) > 1e-7f ? hw / std::fabs(dx) : 1e30f,
                       std::fabs(dy) > 1e-7f ? hh / std::fabs(dy) : 1e30f);
    px = cx + dx * t;
    py = cy + dy * t;
  };
  const float corner = std::atan2(hw, hh);
  const float corners[4] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
  const float cornerX[4] = {x1, x1, r.x, r.x};
  const float cornerY[4] = {y1, r.y, r.y, y1};
  float px = cx, py = y1;
  // One triangle for each corner the sweep has passed, then a last one to where it ends. A square
  // at fill 0.5 ends at 180 degrees: it passes the corners at 45 and 135, and the last triangle
  // runs from the bottom-right corner to the middle of the bottom side.
  for (int k = 0; k < 4 && corners[k] < end; ++k) {
    Push(out, s, cx, cy);
    Push(out, s, px, py);
    Push(out, s, cornerX[k], cornerY[k]);
    px = cornerX[k];
    py = cornerY[k];
  }
  float ex, ey;
  edge(end, ex, ey);
  Push(out, s, cx, cy);
  Push(out, s, px, py);
  Push(out, s, ex, ey);
}

void AppendQuad(std::vector<UiVertex>& out, float x0, float y0, float x1, float y1, UvRect uv, Color c, UiMode mode) {
  if (!(x1 > x0) || !(y1 > y0)) return;
  Shape s{Rect{x0, y0, x1 - x0, y1 - y0}, c, uv, 0.0f, static_cast<float>(mode)};
  PushBox(out, s, x0, y0, x1, y1);
}

PictureCells ClassifyPicture(int w, int h, const uint8_t* rgba) {
  constexpr int kB = PictureCells::kBlock;
  PictureCells c;
  if (w <= 0 || h <= 0 || !rgba) return c;
  const int cols = (w + kB - 1) / kB, rows = (h + kB - 1) / kB;
  // A count can reach the number of blocks: 1024 x 1024 texels make 65536 and are refused, 1024 x
  // 1020 make 65280 and are kept.
  if (static_cast<long>(cols) * rows > 65535) return c;  // counts kept in 16 bits
  c.w = w;
  c.h = h;
  c.cols = cols;
  c.rows = rows;
  auto texel = [&](int x, int y) {
    const uint8_t* p = rgba + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
  };
  const size_t n = static_cast<size_t>(cols) * static_cast<size_t>(rows);
  std::vector<uint8_t> seen(n), flat(n);
  c.color.resize(n);
  for (int by = 0; by < rows; ++by)
    for (int bx = 0; bx < cols; ++bx) {
      const size_t b = static_cast<size_t>(by) * cols + bx;
      const uint32_t first = texel(bx * kB, by * kB);
      bool any = false, same = true;
      for (int y = by * kB; y < std::min(h, by * kB + kB); ++y)
        for (int x = bx * kB; x < std::min(w, bx * kB + kB); ++x) {
          const uint32_t t = texel(x, y);
          any = any || (t >> 24) != 0;
          // Compares all four channels, so a see-through block whose hidden colours vary is not
          // flat; SplitPicture tests `seen` first and skips it anyway.
          same = same && t == first;
        }
      seen[b] = any;
      flat[b] = same;
      c.color[b] = first;
    }
  const size_t stride = static_cast<size_t>(cols) + 1;
  // Each entry is the block's own value plus the counts above and to the left, less the overlap
  // counted twice. The extra first row and column stay zero, so edge blocks need no special case.
  auto counts = [&](auto value) {
    std::vector<uint16_t> sum(stride * (static_cast<size_t>(rows) + 1), 0);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < cols; ++x)
        sum[(y + 1) * stride + x + 1] = static_cast<uint16_t>(value(static_cast<size_t>(y) * cols + x, x, y) +
                                                              sum[y * stride + x + 1] + sum[(y + 1) * stride + x] -
                                                              sum[y * stride + x]);
    return sum;
  };
  c.seen = counts([&](size_t b, int, int) { return static_cast<int>(seen[b]); });
  c.notFlat = counts([&](size_t b, int, int) { return static_cast<int>(!flat[b]); });
  c.diffRight = counts([&](size_t b, int x, int) { return static_cast<int>(x + 1 < cols && c.color[b] != c.color[b + 1]); });
  c.diffDown = counts(
      [&](size_t b, int, int y) { return static_cast<int>(y + 1 < rows && c.color[b] != c.color[b + cols]); });
  return c;
}

namespace {

// Blocks counted over bx0..bx1 x by0..by1 (exclusive ends).
int CountIn(const std::vector<uint16_t>& sum, int cols, int bx0, int by0, int bx1, int by1) {
  // An empty box is normal here: the neighbour test on a box one block wide asks for one of no
  // width.
  if (bx1 <= bx0 || by1 <= by0) return 0;
  const size_t stride = static_cast<size_t>(cols) + 1;
  return static_cast<int>(sum[by1 * stride + bx1]) - sum[by0 * stride + bx1] - sum[by1 * stride + bx0] +
         sum[by0 * stride + bx0];
}

bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

enum class Reads { Nothing, Flat, Picture };

// How far from a pixel's centre, in texels of the picture, its filter may read
// when the picture is shown `scale` texels to a pixel. A shrunk picture is read
// from two levels, the coarser one's texels 2^L wide, each of which averages a
// 2^L block: bilinear reads 1.5 of them either side. Where the level is a near
// call (the sampler's log2 is approximate) the coarser pair is assumed, and a
// texel more for rounding. Along a side that is not a power of two the smaller
// levels drift against the picture (each halving drops an odd last texel), by
// less than one of their texels.
float SamplerReach(int w, int h, float scale) {
  const float lod = std::log2(std::max(scale, 1e-6f));
  // With power-of-two sides, scale 0.5 gives a reach of 1.5 * 1 + 1 = 2.5 texels, scale 1 already
  // counts as shrunk and gives 1.5 * 2 + 1 = 4, and scale 2 gives 1.5 * 4 + 1 = 7.
  const int coarsest = lod < -0.05f ? 0 : static_cast<int>(std::floor(lod + 0.05f)) + 1;
  const float texels = PowerOfTwo(w) && PowerOfTwo(h) ? 1.5f : 2.5f;
  return texels * static_cast<float>(1 << std::min(coarsest, 20)) + 1.0f;
}

}  // namespace

// Lays a grid of cells over the rect, joins equal neighbours into row spans, then stacks matching
// spans row by row. `open` holds the pieces the next row may still extend; a piece moves to
// `pieces` once a row fails to continue it.
bool SplitPicture(Rect r, const PictureCells& cells, PictureSplit& out) {
  constexpr int kB = PictureCells::kBlock;
  out.pieces.clear();
  if (cells.empty() || !Usable(r)) return false;
  const float sx = static_cast<float>(cells.w) / r.w, sy = static_cast<float>(cells.h) / r.h;
  const float reach = SamplerReach(cells.w, cells.h, std::max(sx, sy));
  const float left = std::floor(r.x), bottom = std::floor(r.y);
  const float right = r.x + r.w, top = r.y + r.h;
  // Cells of whole pixels; bigger for big rects, so a rect costs a bounded amount.
  int cell = 8;
  auto count = [&](float a, float b) { return static_cast<int>(std::ceil((b - a) / static_cast<float>(cell))); };
  while (count(left, right) * count(bottom, top) > 1024) cell *= 2;
  const int nx = count(left, right), ny = count(bottom, top);
  // Texel range to block range, end exclusive. The reach can pass the picture's edge, so both ends
  // are clamped and at least one block is kept: texels -4 to 12 of 8 blocks give blocks 0 to 3.
  auto blocks = [](float t0, float t1, int n) {
    const int b0 = std::clamp(static_cast<int>(std::floor(t0 / kB)), 0, n - 1);
    return std::pair{b0, std::clamp(static_cast<int>(std::ceil(t1 / kB)), b0 + 1, n)};
  };
  float saved = 0;
  out.open.clear();
  for (int j = 0; j < ny; ++j) {
    const float y0 = std::max(bottom + static_cast<float>(j * cell), r.y);
    const float y1 = std::min(bottom + static_cast<float>((j + 1) * cell), top);
    // Picture rows count from the top.
    const auto [by0, by1] = blocks((top - y1) * sy - reach, (top - y0) * sy + reach, cells.rows);
    out.row.clear();
    for (int i = 0; i < nx; ++i) {
      const float x0 = std::max(left + static_cast<float>(i * cell), r.x);
      const float x1 = std::min(left + static_cast<float>((i + 1) * cell), right);
      const auto [bx0, bx1] = blocks((x0 - r.x) * sx - reach, (x1 - r.x) * sx + reach, cells.cols);
      // Flat needs one colour in each block and no differing neighbours within the box. The last
      // column and row are left out of the neighbour tests, as they compare with blocks outside
      // it.
      Reads reads = Reads::Picture;
      if (CountIn(cells.seen, cells.cols, bx0, by0, bx1, by1) == 0) reads = Reads::Nothing;
      else if (CountIn(cells.notFlat, cells.cols, bx0, by0, bx1, by1) == 0 &&
               CountIn(cells.diffRight, cells.cols, bx0, by0, bx1 - 1, by1) == 0 &&
               CountIn(cells.diffDown, cells.cols, bx0, by0, bx1, by1 - 1) == 0)
        reads = Reads::Flat;
      if (reads != Reads::Picture) saved += (x1 - x0) * (y1 - y0);
      if (reads == Reads::Nothing) continue;
      const bool flat = reads == Reads::Flat;
      const uint32_t color = flat ? cells.color[static_cast<size_t>(by0) * cells.cols + bx0] : 0;
      if (!out.row.empty() && out.row.back().x1 == x0 && out.row.back().flat == flat && out.row.back().color == color)
        out.row.back().x1 = x1;
      else out.row.push_back({x0, y0, x1, y1, flat, color});
    }
    // A span exactly under one of the row before continues it upwards.
    out.next.clear();
    for (const PicturePiece& span : out.row) {
      auto same = std::find_if(out.open.begin(), out.open.end(), [&](const PicturePiece& o) {
        return o.x0 == span.x0 && o.x1 == span.x1 && o.y1 == span.y0 && o.flat == span.flat && o.color == span.color;
      });
      if (same != out.open.end()) {
        // The grown piece moves on to the next row, and its old copy loses its width so that it is
        // neither matched again nor handed out as finished.
        same->y1 = span.y1;
        out.next.push_back(*same);
        same->x1 = same->x0;  // taken
      } else {
        out.next.push_back(span);
      }
    }
    for (const PicturePiece& o : out.open)
      if (o.x1 > o.x0) out.pieces.push_back(o);
    out.open.swap(out.next);
  }
  out.pieces.insert(out.pieces.end(), out.open.begin(), out.open.end());
  // A tenth of the rect at least, or the extra pieces are not worth their set-up.
  if (saved < 0.1f * r.w * r.h) {
    out.pieces.clear();
    return false;
  }
  // A wholly see-through picture ends here with no pieces, which means draw nothing; false means
  // draw it whole.
  return true;
}

// On a miss, splits the rect and, once the memo is full, overwrites the entry used longest ago.
// The cells are not compared, so Forget must come before an id is given another picture. A rect
// drawn whole is remembered too, as a null answer.
const std::vector<PicturePiece>* SplitMemo::Split(uint32_t id, Rect r, const PictureCells& cells,
                                                  PictureSplit& scratch) {
  ++clock_;
  Entry* oldest = nullptr;
  for (Entry& e : entries_) {
    if (e.id == id && e.r.x == r.x && e.r.y == r.y && e.r.w == r.w && e.r.h == r.h) {
      e.used = clock_;
      return e.split ? &e.pieces : nullptr;
    }
    if (!oldest || e.used < oldest->used) oldest = &e;
  }
  const bool split = SplitPicture(r, cells, scratch);
  // A rect that is not a number matches nothing: not worth a place.
  if (!(r.x == r.x && r.y == r.y && r.w == r.w && r.h == r.h)) return split ? &scratch.pieces : nullptr;
  Entry* e = oldest;
  if (entries_.size() < kEntries) e = &entries_.emplace_back();
  e->id = id;
  e->r = r;
  e->split = split;
  e->used = clock_;
  e->pieces.assign(scratch.pieces.begin(), scratch.pieces.end());
  return split ? &e->pieces : nullptr;
}

void SplitMemo::Forget(uint32_t id) {
  for (Entry& e : entries_)
    if (e.id == id) e.id = 0, e.used = 0;
}

void UiBox::Add(const UiBox& o) {
  x0 = std::min(x0, o.x0);
  y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1);
  y1 = std::max(y1, o.y1);
}

// Seeded with the first vertex, since growing a default box would pull the origin in.
UiBox BoxOf(const std::vector<UiVertex>& v, int first, int count) {
  if (count <= 0) return {};
  UiBox b{v[first].x, v[first].y, v[first].x, v[first].y};
  for (int i = first + 1; i < first + count; ++i) b.Add({v[i].x, v[i].y, v[i].x, v[i].y});
  return b;
}

// The shape carries the whole rect while the box covers only the piece: on a rect 100 pixels wide
// with u from 0 to 1, a piece from 25 to 75 gets u 0.25 to 0.75.
void AppendPart(std::vector<UiVertex>& out, Rect whole, Rect piece, Color c, UvRect uv, UiMode mode) {
  if (!Usable(whole) || !Usable(piece)) return;
  const Shape s{whole, c, uv, 0.0f, static_cast<float>(mode)};
  PushBox(out, s, piece.x, piece.y, piece.x + piece.w, piece.y + piece.h);
}

}  // namespace ts::render
