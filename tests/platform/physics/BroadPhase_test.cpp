/*
 * Checks the broad phase against a plain list of boxes in which every moving box is tested against
 * all the others. In the larger tests each insert, move and removal is made on both sides, and the
 * two sets of pairs must then agree. A box carries a user id, which names it in reported pairs,
 * and a proxy id, which later calls to Update and Remove need. Smaller tests pin down touching
 * boxes, stable output and the refusal of bad input.
 */
#include "platform/physics/core/BroadPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ts::phys {
namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

// The world as the test keeps it, to check the broad phase against.
struct Mirror {
  struct Item {
    Aabb box;
    uint32_t user;
    bool isStatic;
    BroadPhase::ProxyId id;
  };
  std::vector<Item> items;

  std::set<std::pair<uint32_t, uint32_t>> BruteForce() const {
    std::set<std::pair<uint32_t, uint32_t>> out;
    // Every moving item against every other item.
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].isStatic) continue;
      for (size_t j = 0; j < items.size(); ++j) {
        const Item &a = items[i], &b = items[j];
        // Two movers are compared once, with the lower index as i. A static is never i, so a mover
        // must test it even when it comes earlier in the list.
        if (j == i || (!b.isStatic && j < i)) continue;
        // The smaller id goes first, as ExpectSame requires of the reported pairs.
        if (Overlaps(a.box, b.box)) out.insert({std::min(a.user, b.user), std::max(a.user, b.user)});
      }
    }
    return out;
  }
};

// Compares as sets, so the order of the pairs does not matter. The size is checked against the raw
// list because the set would hide duplicates. Callers reuse scratch, so a pair left from an
// earlier query that no longer overlaps shows up as a mismatch.
void ExpectSame(BroadPhase& bp, const Mirror& m, Pairs& scratch) {
  bp.FindPairs(scratch);
  std::set<std::pair<uint32_t, uint32_t>> got(scratch.begin(), scratch.end());
  EXPECT_EQ(got.size(), scratch.size()) << "a pair was reported twice";
  for (auto [a, b] : scratch) EXPECT_LT(a, b);
  EXPECT_EQ(got, m.BruteForce());
}

Aabb RandomBox(std::mt19937& rng, float spread) {
  std::uniform_real_distribution<float> pos(-spread, spread), size(0, 6), y(-3, 3);
  std::uniform_int_distribution<int> kind(0, 19);
  Vec3 c{pos(rng), y(rng), pos(rng)};
  Vec3 h{size(rng), size(rng) * 0.5f, size(rng)};
  int k = kind(rng);
  // A half width of 120 makes the box 240 wide, which is 60 cells of size 4 or 15 of size 16.
  if (k == 0) h.x = 120;    // spans many cells: the side list
  if (k == 1) h = {};       // a point
  if (k == 2) h.z = 0.01f;  // a thin wall
  return {c - h, c + h};
}

TEST(BroadPhase, MatchesBruteForceThroughMovesInsertsAndRemovals) {
  for (float cell : {4.0f, 16.0f}) {
    SCOPED_TRACE(testing::Message() << "cell " << cell);
    std::mt19937 rng(42);
    BroadPhase bp(cell);
    Mirror m;
    uint32_t nextUser = 1000;
    auto add = [&](bool isStatic) {
      Aabb b = RandomBox(rng, 60);
      uint32_t user = nextUser--;  // user ids unrelated to proxy ids
      m.items.push_back({b, user, isStatic, bp.Insert(b, user, isStatic)});
    };
    for (int i = 0; i < 400; ++i) add(i % 5 < 3);
    Pairs out;
    ExpectSame(bp, m, out);
    ASSERT_FALSE(out.empty());

    std::uniform_int_distribution<int> pick(0, 1 << 30);
    std::uniform_real_distribution<float> step(-4, 4);
    for (int round = 0; round < 15; ++round) {
      SCOPED_TRACE(round);
      for (Mirror::Item& it : m.items) {
        if (it.isStatic && pick(rng) % 10 != 0) continue;  // statics move rarely
        Vec3 d{step(rng), step(rng) * 0.2f, step(rng)};
        if (pick(rng) % 25 == 0) d = d * 30;  // a jump across many cells
        it.box = {it.box.min + d, it.box.max + d};
        bp.Update(it.id, it.box);
      }
      for (int k = 0; k < 10; ++k) {
        // The index is taken modulo the current size, which shrinks with each removal. Erasing
        // shifts the later items, but each one carries its proxy id along.
        size_t victim = static_cast<size_t>(pick(rng)) % m.items.size();
        bp.Remove(m.items[victim].id);
        m.items.erase(m.items.begin() + static_cast<long>(victim));
      }
      for (int k = 0; k < 10; ++k) add(pick(rng) % 2 == 0);
      EXPECT_EQ(bp.ProxyCount(), m.items.size());
      ExpectSame(bp, m, out);
    }
  }
}

TEST(BroadPhase, LongLineOfStaticsWithTrainsRunningAlong) {
  BroadPhase bp;
  Mirror m;
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> side(-8, 8), sz(0.3f, 2);
  // The statics stand 2 apart along z, up to 19998. Their ids stay below 10000, so the trains' ids
  // from 50000 cannot clash with them.
  for (uint32_t i = 0; i < 10000; ++i) {
    Vec3 c{side(rng), 0, 2.0f * static_cast<float>(i)};
    Vec3 h{sz(rng), sz(rng), sz(rng)};
    Aabb b{c - h, c + h};
    m.items.push_back({b, i, true, bp.Insert(b, i, true)});
  }
  std::vector<size_t> trains;
  for (uint32_t k = 0; k < 20; ++k) {
    Vec3 c{0, 1, 1000.0f * static_cast<float>(k)};
    Aabb b{c - Vec3{1.5f, 2, 10}, c + Vec3{1.5f, 2, 10}};
    trains.push_back(m.items.size());
    m.items.push_back({b, 50000 + k, false, bp.Insert(b, 50000 + k, false)});
  }
  Pairs out;
  for (int frame = 0; frame < 5; ++frame) {
    for (size_t t : trains) {
      Mirror::Item& it = m.items[t];
      Vec3 d{0, 0, 7.5f};
      it.box = {it.box.min + d, it.box.max + d};
      bp.Update(it.id, it.box);
    }
    ExpectSame(bp, m, out);
  }
  // Two trains in each other's way show up as a moving pair.
  Mirror::Item& a = m.items[trains[0]];
  Mirror::Item& b = m.items[trains[1]];
  // A train is 20 long, so a shift of 19 leaves an overlap of 1.
  b.box = {a.box.min + Vec3{0, 0, 19}, a.box.max + Vec3{0, 0, 19}};
  bp.Update(b.id, b.box);
  bp.FindPairs(out);
  EXPECT_NE(std::find(out.begin(), out.end(), std::make_pair(a.user, b.user)), out.end());
  ExpectSame(bp, m, out);
}

TEST(BroadPhase, TouchingCountsStaticPairsDoNotAndOutputIsStable) {
  BroadPhase bp(10);
  Aabb unit{{0, 0, 0}, {1, 1, 1}};
  Aabb touching{{1, 0, 0}, {2, 1, 1}};
  Aabb apart{{2.001f, 0, 0}, {3, 1, 1}};
  bp.Insert(unit, 1, true);
  bp.Insert(touching, 2, true);  // static-static: never reported
  BroadPhase::ProxyId mover = bp.Insert(touching, 3, false);
  bp.Insert(apart, 4, false);
  Pairs out;
  bp.FindPairs(out);
  // Sorted because the order of the pairs is not what is tested here. 1 and 3 share the face at x
  // = 1, 2 and 3 have the same box, and 4 starts 0.001 beyond them.
  std::sort(out.begin(), out.end());
  EXPECT_EQ(out, (Pairs{{1, 3}, {2, 3}}));

  // Same world, same answer, same buffer.
  bp.FindPairs(out);
  // Copied after a fresh query, because the sort above may have changed the order that the repeats
  // must match.
  Pairs first = out;
  const auto* data = out.data();
  for (int i = 0; i < 5; ++i) {
    bp.FindPairs(out);
    EXPECT_EQ(out, first);
    EXPECT_EQ(out.data(), data);
  }
  bp.Remove(mover);
  bp.FindPairs(out);
  EXPECT_TRUE(out.empty());
}

TEST(BroadPhase, BadInputIsRefusedByName) {
  BroadPhase bp;
  BroadPhase::ProxyId id = bp.Insert({{0, 0, 0}, {1, 1, 1}}, 7, false);
  struct Case {
    const char* name;
    std::function<void()> run;
    const char* mentions;
  };
  const std::vector<Case> cases = {
      {"inverted bounds",
       [&] {
         bp.Insert({{1, 0, 0}, {0, 1, 1}}, 9, true);
       },
       "user 9"},
      {"nan bounds",
       [&] {
         bp.Update(id, {{NAN, 0, 0}, {1, 1, 1}});
       },
       "user 7"},
      {"unknown proxy",
       [&] {
         bp.Update(1234, {{0, 0, 0}, {1, 1, 1}});
       },
       "proxy 1234"},
      {"zero cell", [] { BroadPhase b(0); }, "cell size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.run();
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
  // The refused calls must have left the world as it was: the proxy can still be removed, and the
  // count of 0 shows that user 9 was not added. Removing the same id twice is an error.
  bp.Remove(id);
  EXPECT_THROW(bp.Remove(id), std::invalid_argument);
  EXPECT_EQ(bp.ProxyCount(), 0u);
}

}  // namespace
}  // namespace ts::phys
