// Screen rectangles as the layout tests compare them.
#pragma once

#include "platform/widgets/Widgets.h"

namespace ts::test {

/// Whether `a` and `b` share area more than `slack` pixels deep on both axes
/// (edges that only touch never count).
inline bool Overlap(const ScreenRect& a, const ScreenRect& b, float slack = 0) {
  return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h && b.y + slack < a.y + a.h;
}

}  // namespace ts::test
