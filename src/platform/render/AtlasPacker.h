// Shelf packing of glyph bitmaps into a fixed-size atlas texture.
#pragma once

namespace ts::render {

class ShelfPacker {
 public:
  ShelfPacker(int width, int height, int padding = 1);
  /// Finds room for a w x h box (plus padding); false when the atlas is full.
  bool Insert(int w, int h, int* x, int* y);
  void Reset();
  /// Makes the atlas bigger (never smaller), keeping every box placed so far where it is.
  void Grow(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_, pad_;
  int shelfY_ = 0, shelfH_ = 0, penX_ = 0;
};

}  // namespace ts::render
