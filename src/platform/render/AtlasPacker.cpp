/*
 * Places boxes left to right on horizontal shelves, opening a new shelf below when a row runs out
 * of width.
 */
#include "platform/render/AtlasPacker.h"

#include <algorithm>

namespace ts::render {

ShelfPacker::ShelfPacker(int width, int height, int padding) : width_(width), height_(height), pad_(padding) {
  Reset();
}

void ShelfPacker::Reset() {
  shelfY_ = pad_;
  shelfH_ = 0;
  penX_ = pad_;
}

void ShelfPacker::Grow(int width, int height) {
  width_ = std::max(width_, width);
  height_ = std::max(height_, height);
}

bool ShelfPacker::Insert(int w, int h, int* x, int* y) {
  // Padding counts on both sides: with width 256 and padding 1, the widest box accepted is 254.
  if (w <= 0 || h <= 0 || w + 2 * pad_ > width_ || h + 2 * pad_ > height_) return false;
  if (penX_ + w + pad_ > width_) {
    // Start a new shelf under the current one.
    shelfY_ += shelfH_ + pad_;
    shelfH_ = 0;
    penX_ = pad_;
  }
  if (shelfY_ + h + pad_ > height_) return false;
  *x = penX_;
  *y = shelfY_;
  penX_ += w + pad_;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

}  // namespace ts::render
