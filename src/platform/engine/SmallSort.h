// Stable insertion sort for the handful of cameras, canvases or systems sorted
// each frame: std::stable_sort takes a heap buffer every call, this takes none.
#pragma once

#include <iterator>
#include <utility>

namespace ts {

template <class It, class Less>
void SmallStableSort(It first, It last, Less less) {
  if (first == last) return;
  for (It i = std::next(first); i != last; ++i) {
    auto value = std::move(*i);
    It j = i;
    while (j != first) {
      It prev = std::prev(j);
      if (!less(value, *prev)) break;  // equal keys keep their order
      *j = std::move(*prev);
      j = prev;
    }
    *j = std::move(value);
  }
}

}  // namespace ts
