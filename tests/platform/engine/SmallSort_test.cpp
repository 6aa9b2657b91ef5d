/*
 * Checks a stable sort by ordering pairs on their key alone and then comparing whole pairs, so
 * equal keys that changed places show up in their tags.
 */
#include "platform/engine/SmallSort.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ts {
namespace {

using Item = std::pair<int, char>;  // key, tag to show the order of equal keys

TEST(SmallStableSort, SortsByKeyAndKeepsEqualKeysInTheirOrder) {
  struct Case {
    std::vector<Item> in, want;
  };
  // In the fourth case keys 1 0 1 0 1, tagged a to e, must come out as b d a c e.
  const std::vector<Case> cases = {
      {{}, {}},
      {{{1, 'a'}}, {{1, 'a'}}},
      {{{2, 'a'}, {1, 'b'}}, {{1, 'b'}, {2, 'a'}}},
      {{{1, 'a'}, {0, 'b'}, {1, 'c'}, {0, 'd'}, {1, 'e'}}, {{0, 'b'}, {0, 'd'}, {1, 'a'}, {1, 'c'}, {1, 'e'}}},
      {{{3, 'a'}, {2, 'b'}, {1, 'c'}}, {{1, 'c'}, {2, 'b'}, {3, 'a'}}},
      {{{5, 'a'}, {5, 'b'}, {5, 'c'}}, {{5, 'a'}, {5, 'b'}, {5, 'c'}}},
  };
  for (const Case& c : cases) {
    std::vector<Item> v = c.in;
    SmallStableSort(v.begin(), v.end(), [](const Item& a, const Item& b) { return a.first < b.first; });
    EXPECT_EQ(v, c.want);
  }
}

}  // namespace
}  // namespace ts
