// Pixels of what a renderer drew, and the screen size a test sets for a while.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"

namespace ts::test {

/// The last frame's pixels, RGBA from the top row down, read back through a
/// screenshot written to `png` (removed again); empty, with a test failure, if
/// it could not be written or read.
std::vector<uint8_t> ScreenshotRgba(render::Renderer& renderer, const std::string& png);

/// Sets the screen size the interface lays out for, and puts the old one back.
struct ScopedScreenSize {
  ScopedScreenSize(int w, int h) {
    Screen::width = w;
    Screen::height = h;
  }
  ~ScopedScreenSize() {
    Screen::width = oldW;
    Screen::height = oldH;
  }
  ScopedScreenSize(const ScopedScreenSize&) = delete;
  ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;
  int oldW = Screen::width, oldH = Screen::height;
};

}  // namespace ts::test
