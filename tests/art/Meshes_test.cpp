/*
 * Builds the art catalogue's meshes by name and checks their geometry and colours. Most tests
 * follow one path: a name, from Names() or written out, goes through BuildOrDie to a MeshData,
 * which is then reduced to something easy to compare, such as a bounding box, a colour histogram,
 * a main colour, a silhouette or a ray distance. The size table drives the one test that visits
 * the whole catalogue, so a new mesh needs a matching row there. Tests share nothing that changes,
 * only that constant table, and can run in any order.
 */
#include "art/meshes/Meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/render/procedural/MeshChecks.h"

namespace ts::art {
namespace {

using render::Aabb;
using render::ComputeAabb;
using render::MeshData;

// A failed build is recorded as a test failure, but the run goes on and the caller still gets the
// mesh, which may be empty. EXPECT is needed here because gtest's ASSERT macros only work in
// functions that return void.
MeshData BuildOrDie(const std::string& name) {
  MeshData m;
  EXPECT_TRUE(Build(name, m)) << name;
  return m;
}

// Rough size per family: extents along x, y, z must fall within [lo, hi], and the mesh must
// stay within its triangle budget. Names ending in '*' match a prefix.
struct Expect {
  const char* name;
  // Limits on the size of the bounding box, not on its position, and both ends are allowed. Thin
  // or exact pieces use a narrow band, such as 9.99 to 10.01 for a 10 m track piece.
  Vec3 lo, hi;
  size_t maxTriangles;
};

// The table is built on the first call and lives until the program ends, so the pointers ExpectFor
// hands out stay valid.
const std::vector<Expect>& Expectations() {
  static const std::vector<Expect> kTable = {
      {"loco_*", {2.6f, 3.0f, 12}, {3.3f, 6.2f, 22}, 3000},
      {"cab_*", {2.6f, 2.5f, 8}, {3.3f, 6.2f, 22}, 4000},
      {"coach_*", {2.6f, 3.0f, 16}, {3.3f, 4.8f, 22}, 3000},
      {"wheel", {0.1f, 0.9f, 0.9f}, {0.4f, 1.1f, 1.1f}, 300},
      {"bogie", {1.8f, 0.4f, 2.4f}, {2.6f, 1.2f, 3.5f}, 300},
      {"rail_straight_10", {3.5f, 0.4f, 9.99f}, {4.5f, 0.6f, 10.01f}, 600},
      {"rail_straight_10_far", {3.5f, 0.4f, 9.99f}, {4.5f, 0.6f, 10.01f}, 100},
      {"sleeper", {2.2f, 0.1f, 0.15f}, {2.8f, 0.3f, 0.35f}, 300},
      {"rail_bar", {0.05f, 0.1f, 0.999f}, {0.2f, 0.2f, 1.001f}, 300},
      {"ballast_bar", {3, 0.2f, 0.999f}, {5, 0.3f, 1.001f}, 300},
      {"terrain_tile", {99.9f, 0.5f, 99.9f}, {100.1f, 10, 100.1f}, 1200},
      {"terrain_tile_far", {99.9f, 0.5f, 99.9f}, {100.1f, 14, 100.1f}, 300},
      {"grass_flat_100", {99.9f, 0, 99.9f}, {100.1f, 0.1f, 100.1f}, 300},
      {"snow_tile", {99.9f, 0.5f, 99.9f}, {100.1f, 10, 100.1f}, 1200},
      {"snow_tile_far", {99.9f, 0.5f, 99.9f}, {100.1f, 14, 100.1f}, 300},
      {"snow_flat_100", {99.9f, 0, 99.9f}, {100.1f, 0.1f, 100.1f}, 300},
      {"tree_*", {0.8f, 0.8f, 0.8f}, {6, 12, 6}, 300},
      {"rock_*", {0.5f, 0.4f, 0.5f}, {4, 3, 4}, 300},
      {"platform_20", {2.5f, 0.8f, 19.9f}, {5, 5, 20.1f}, 300},
      {"station_building", {6, 3, 3}, {20, 10, 12}, 300},
      {"station_sign", {1.5f, 1.5f, 0.05f}, {4, 4, 1}, 300},
      {"stop_sign", {0.5f, 1.5f, 0.02f}, {1.5f, 4, 0.5f}, 300},
      {"go_sign", {0.5f, 1.5f, 0.02f}, {1.5f, 4, 0.5f}, 300},
      {"speed_board_*", {1.2f, 3.5f, 0.05f}, {2, 5, 0.5f}, 600},
      {"junction_board_*", {2.5f, 3, 0.05f}, {4, 4, 0.5f}, 300},
      {"buffer_stop", {2, 1, 0.3f}, {4, 3, 4}, 300},
      {"barrier_gate", {0.2f, 0.8f, 0.2f}, {1, 2, 1}, 300},
      {"barrier_arm", {2.5f, 0.05f, 0.03f}, {6, 0.5f, 0.5f}, 300},
      {"signal_post", {0.3f, 3.5f, 0.2f}, {1.5f, 7, 1.5f}, 300},
      {"lamp_*", {0.1f, 0.1f, 0.02f}, {0.5f, 0.5f, 0.5f}, 300},
      {"crossing_arm", {4, 0.1f, 0.03f}, {8, 1, 0.5f}, 300},
      {"crossing_post", {0.5f, 2.5f, 0.2f}, {2, 5, 1.5f}, 300},
      {"crossing_light", {0.1f, 0.1f, 0.02f}, {0.6f, 0.6f, 0.5f}, 300},
      {"road_section", {19.9f, 0.3f, 7.9f}, {20.1f, 0.7f, 8.1f}, 300},
      {"car_0", {1.4f, 1.1f, 3}, {2.2f, 2, 5}, 300},
      {"car_1", {1.6f, 1.6f, 4}, {2.4f, 3, 6}, 300},
      {"car_2", {2, 2.4f, 6}, {3, 4.2f, 10}, 300},
      {"car_3", {2.2f, 2.6f, 9}, {3, 4, 13}, 300},
      {"cow", {0.5f, 1, 1.5f}, {1.5f, 2.5f, 3}, 300},
      {"sheep", {0.5f, 0.6f, 0.8f}, {1.5f, 1.6f, 2}, 300},
      {"deer", {0.3f, 1.5f, 1}, {1.5f, 3, 3}, 300},
      {"tractor", {1.5f, 2, 2.5f}, {3, 3.5f, 5}, 300},
      {"ice_patch", {1.5f, 0.01f, 1.5f}, {5, 0.1f, 5}, 300},
      {"bridge_20", {4, 6, 19.9f}, {6, 12, 20.1f}, 1500},
      {"bridge_broken", {4, 6, 19.5f}, {6, 12, 21}, 1500},
      {"headlight_pool", {10, 0.4f, 40}, {15, 0.7f, 50}, 400},
      {"explosion_puff", {1, 1, 1}, {4, 4, 4}, 300},
      {"smoke_puff", {1, 1, 1}, {4, 4, 4}, 300},
      {"garage_floor", {39.9f, 0.1f, 39.9f}, {40.1f, 0.3f, 40.1f}, 2000},
      {"garage_walls", {40, 8, 40}, {42, 12, 42}, 2000},
      {"turntable", {22, 0.4f, 22}, {23, 0.6f, 23}, 2000},
      {"marker_cube", {0.9999f, 0.9999f, 0.9999f}, {1.0001f, 1.0001f, 1.0001f}, 12},
      // The paper-train board: flat things seen from straight above.
      {"paper_sheet", {71.9f, 0.05f, 39.9f}, {72.1f, 0.2f, 40.1f}, 300},
      {"paper_desk", {259, 0.4f, 199}, {261, 0.6f, 201}, 400},
      {"paper_engine", {1, 0.8f, 2.2f}, {1.4f, 1.2f, 2.6f}, 400},
      {"paper_coach", {1, 0.7f, 2.2f}, {1.4f, 1.0f, 2.5f}, 400},
      {"paper_signal_*", {3.2f, 0.2f, 1.9f}, {3.8f, 0.4f, 2.1f}, 800},
      {"paper_switch", {1.9f, 0.2f, 1.9f}, {2.1f, 0.35f, 2.1f}, 400},
      {"paper_finish", {3, 1.1f, 0.5f}, {3.6f, 1.4f, 0.7f}, 300},
      {"paper_tunnel", {2.1f, 1.3f, 2.9f}, {2.3f, 1.4f, 3.1f}, 300},
      {"paper_burst", {1.5f, 1, 1.5f}, {4.5f, 3, 4.5f}, 400},
      {"paper_pointer", {3, 0.8f, 4}, {3.2f, 1.1f, 4.3f}, 400},
      {"paper_blot", {0.8f, 0.5f, 0.8f}, {2.4f, 1.6f, 2.4f}, 400},
  };
  return kTable;
}

// Returns the first row that matches, so if two rows could match one name the earlier wins. A name
// without a row gives null, which the caller must check.
const Expect* ExpectFor(const std::string& name) {
  for (const Expect& e : Expectations()) {
    std::string key = e.name;
    // rfind with position 0 can only match at the very start, which makes it a prefix test. For
    // "tree_*" the star is cut off and "tree_2" matches "tree_", while a key without a star must
    // equal the whole name. back() needs a key that is not empty.
    if (key.back() == '*' ? name.rfind(key.substr(0, key.size() - 1), 0) == 0 : name == key) return &e;
  }
  return nullptr;
}

TEST(ArtCatalogue, KnowsEveryMeshTheScenesUse) {
  std::vector<std::string> names = Names();
  std::set<std::string> known(names.begin(), names.end());
  // A set drops repeats, so it comes out smaller than the list as soon as one name appears twice.
  EXPECT_EQ(known.size(), names.size()) << "a name is listed twice";
  std::vector<std::string> wanted = {
      "wheel",          "bogie",        "rail_straight_10", "sleeper",        "rail_bar",     "terrain_tile",
      "grass_flat_100", "platform_20",  "station_building", "station_sign",   "stop_sign",    "go_sign",
      "buffer_stop",    "barrier_gate", "barrier_arm",      "signal_post",    "lamp_red",     "lamp_green",
      "lamp_off",       "crossing_arm", "crossing_post",    "crossing_light", "road_section", "cow",
      "sheep",          "deer",         "tractor",          "ice_patch",      "bridge_20",    "bridge_broken",
      "explosion_puff", "smoke_puff",   "garage_floor",     "garage_walls",   "turntable",    "marker_cube",
      "snow_tile",      "snow_flat_100"};
  // Engines and coaches come in pairs numbered 0 to 8. The loops over nine in the later tests
  // count on these same names.
  for (int i = 0; i < 9; ++i) {
    wanted.push_back("loco_" + std::to_string(i));
    wanted.push_back("coach_" + std::to_string(i));
  }
  for (int i = 0; i < 4; ++i) wanted.push_back("tree_" + std::to_string(i));
  for (int i = 0; i < 3; ++i) wanted.push_back("rock_" + std::to_string(i));
  for (int i = 0; i < 4; ++i) wanted.push_back("car_" + std::to_string(i));
  for (const std::string& w : wanted) EXPECT_TRUE(known.count(w)) << w;
}

TEST(ArtCatalogue, EveryMeshIsWellFormedSizedAndWithinBudget) {
  for (const std::string& name : Names()) {
    SCOPED_TRACE(name);
    const Expect* e = ExpectFor(name);
    // ASSERT ends the whole test at the first name without a row, because e is dereferenced
    // further down.
    ASSERT_NE(e, nullptr) << "no size expectation for " << name;
    MeshData m = BuildOrDie(name);
    ASSERT_FALSE(m.indices.empty());
    EXPECT_EQ(test::MeshProblem(m), "");
    // Three indices make one triangle, so 900 indices count as 300 against the budget.
    EXPECT_LE(m.indices.size() / 3, e->maxTriangles);
    Vec3 size = ComputeAabb(m).Size();
    EXPECT_GE(size.x, e->lo.x);
    EXPECT_GE(size.y, e->lo.y);
    EXPECT_GE(size.z, e->lo.z);
    EXPECT_LE(size.x, e->hi.x);
    EXPECT_LE(size.y, e->hi.y);
    EXPECT_LE(size.z, e->hi.z);
    // Closed parts facing outwards give a positive volume; inside-out parts pull it down.
    // (Checked on every face the recipe makes: without its buried faces a mesh is open.)
    MeshData whole;
    ASSERT_TRUE(BuildWhole(name, whole));
    // The small negative allowance leaves room for rounding when the volume comes out at about
    // zero.
    EXPECT_GE(test::SignedVolume(whole), -1e-3);
  }
}

TEST(ArtCatalogue, UnknownNamesBuildNothing) {
  // Near misses: an index one past the last, wrong case, a trailing space, a negative number and
  // the bare start of a real name. They show that a name must match exactly.
  for (const char* name : {"", "loco_9", "LOCO_0", "wheel ", "coach_-1", "marker", "sky_dome"}) {
    SCOPED_TRACE(name);
    MeshData m;
    // The mesh is filled first, so the checks below prove that a failed Build empties its output
    // and does not leave the old cube in it.
    ASSERT_TRUE(Build("marker_cube", m));
    EXPECT_FALSE(Build(name, m));
    EXPECT_TRUE(m.vertices.empty());
    EXPECT_TRUE(m.indices.empty());
  }
}

TEST(ArtCatalogue, SameMeshEveryBuild) {
  EXPECT_EQ(Names(), Names());
  for (const std::string& name : Names()) {
    SCOPED_TRACE(name);
    MeshData a = BuildOrDie(name), b = BuildOrDie(name);
    // Indices, positions, normals and colours are compared exactly, with no tolerance. The size
    // check on the next line must stop the test on a mismatch, since the loop uses a's count to
    // index b as well.
    ASSERT_EQ(a.indices, b.indices);
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (size_t i = 0; i < a.vertices.size(); ++i) {
      ASSERT_EQ(a.vertices[i].pos, b.vertices[i].pos) << i;
      ASSERT_EQ(a.vertices[i].normal, b.vertices[i].normal) << i;
      ASSERT_EQ(a.vertices[i].color, b.vertices[i].color) << i;
    }
  }
}

// --- liveries and shapes -------------------------------------------------------------

using Histogram = std::map<int, double>;

// Area per colour, quantised to 6 levels a channel, normalised to sum 1.
Histogram ColourHistogram(const MeshData& m) {
  // Each channel becomes a level from 0 to 5 and the three levels form one base-6 number from 0 to
  // 215. The colour (1, 0.5, 0) has levels 5, 3 and 0, giving bin 5*36 + 3*6 + 0 = 198.
  Histogram h;
  double total = 0;
  for (size_t t = 0; t < m.indices.size() / 3; ++t) {
    // The colour of the first corner stands for the whole triangle, here and in the other colour
    // helpers, so a blend across a face would go unnoticed.
    Color c = m.vertices[m.indices[t * 3]].color;
    // A channel of exactly 1 gives 6, so it is capped at 5. Without the cap it would spill into
    // the next channel's place in the bin number.
    auto q = [](float v) { return std::min(5, static_cast<int>(v * 6)); };
    double a = test::TriangleArea(m, t);
    h[q(c.r) * 36 + q(c.g) * 6 + q(c.b)] += a;
    total += a;
  }
  // Dividing by the total makes meshes of different size comparable. A mesh without triangles has
  // no bins, so the loop does nothing.
  for (auto& [bin, a] : h) a /= total;
  return h;
}

// Sums the differences in share over the bins of both histograms, from 0 for the same mix to 2 for
// no colour in common. Shares of 0.7 and 0.3 in bins A and B against 0.5 and 0.5 in A and C give
// 0.2 + 0.3 + 0.5 = 1.
double HistogramDistance(const Histogram& a, const Histogram& b) {
  std::set<int> bins;
  for (const auto& [k, v] : a) bins.insert(k);
  for (const auto& [k, v] : b) bins.insert(k);
  double d = 0;
  for (int k : bins) d += std::fabs((a.count(k) ? a.at(k) : 0) - (b.count(k) ? b.at(k) : 0));
  return d;
}

// Colours by area, largest first.
std::vector<Color> ColoursByArea(const MeshData& m) {
  // Colours are told apart by exact equality, so two close shades of green are two entries and the
  // main colour is the largest single shade. An empty mesh gives an empty list, on which the
  // callers' front() would be invalid.
  std::vector<std::pair<Color, double>> areas;
  for (size_t t = 0; t < m.indices.size() / 3; ++t) {
    Color c = m.vertices[m.indices[t * 3]].color;
    auto it = std::find_if(areas.begin(), areas.end(), [&](const auto& p) { return p.first == c; });
    if (it == areas.end()) areas.push_back({c, test::TriangleArea(m, t)});
    else it->second += test::TriangleArea(m, t);
  }
  // A stable sort keeps colours of equal area in the order they were first met, so the result does
  // not vary between runs.
  std::stable_sort(areas.begin(), areas.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
  std::vector<Color> out;
  for (const auto& p : areas) out.push_back(p.first);
  return out;
}

std::string Family(Color c) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  float s = mx > 0 ? (mx - mn) / mx : 0;
  if (mx < 0.2f) return "black";
  // Must come before the hue: past this line the largest and smallest channels differ, so the
  // divisions by mx - mn below cannot be by zero.
  if (s < 0.15f) return mx > 0.85f ? "white" : "grey";
  float h;
  // Adding 6 and wrapping keeps the hue from going negative when blue exceeds green. (0.8, 0.1,
  // 0.2) gives about 351 degrees, not -9, and falls in the upper red range.
  if (mx == c.r) h = 60 * std::fmod((c.g - c.b) / (mx - mn) + 6, 6.0f);
  else if (mx == c.g) h = 60 * ((c.b - c.r) / (mx - mn) + 2);
  else h = 60 * ((c.r - c.g) / (mx - mn) + 4);
  // Red lies on both sides of 0 degrees, hence the two ranges joined by "or". The tests after it
  // rely on their order, each taking what is left below its limit.
  if (h < 15 || h >= 330) return "red";
  if (h < 40) return "orange";
  if (h < 70) return "yellow";
  if (h < 170) return "green";
  if (h < 260) return "blue";
  return "purple";
}

// Highest point in each metre along z: a crude side silhouette.
std::array<float, 24> Silhouette(const MeshData& m) {
  // Columns no triangle touches stay at 0, and so do those where the mesh lies wholly below y = 0.
  std::array<float, 24> top{};
  for (size_t t = 0; t < m.indices.size() / 3; ++t) {
    Vec3 a = test::Corner(m, t, 0), b = test::Corner(m, t, 1), c = test::Corner(m, t, 2);
    float z0 = std::min({a.z, b.z, c.z}), z1 = std::max({a.z, b.z, c.z}), y = std::max({a.y, b.y, c.y});
    for (int s = 0; s < 24; ++s) {
      float lo = -12.0f + static_cast<float>(s), hi = lo + 1;
      // A triangle lifts every column it touches to its highest corner, even where it slopes down.
      // One spanning z 0.5 to 2.2 counts in columns 12, 13 and 14, which cover 0 to 1, 1 to 2 and
      // 2 to 3.
      if (z1 >= lo && z0 <= hi) top[static_cast<size_t>(s)] = std::max(top[static_cast<size_t>(s)], y);
    }
  }
  return top;
}

TEST(ArtLocomotives, EachWearsItsOwnLiveryAndShape) {
  // Accepted colour families by engine number. The check looks for the main colour inside this
  // text, so "grey|yellow" accepts either one.
  const char* livery[9] = {"green", "red", "blue", "grey|yellow", "white", "black", "orange", "grey", "purple"};
  std::vector<MeshData> locos;
  for (int i = 0; i < 9; ++i) locos.push_back(BuildOrDie("loco_" + std::to_string(i)));
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    std::string main = Family(ColoursByArea(locos[static_cast<size_t>(i)]).front());
    EXPECT_NE(std::string(livery[i]).find(main), std::string::npos) << "main colour is " << main;
  }
  for (int i = 0; i < 9; ++i) {
    // Starting j at i + 1 compares each pair once and never an engine with itself.
    for (int j = i + 1; j < 9; ++j) {
      SCOPED_TRACE("loco_" + std::to_string(i) + " vs loco_" + std::to_string(j));
      const MeshData &a = locos[static_cast<size_t>(i)], &b = locos[static_cast<size_t>(j)];
      // The distance can reach 2, so 0.5 asks for at least a quarter of the surface to be coloured
      // differently.
      EXPECT_GT(HistogramDistance(ColourHistogram(a), ColourHistogram(b)), 0.5);
      std::array<float, 24> sa = Silhouette(a), sb = Silhouette(b);
      float diff = 0;
      for (size_t s = 0; s < sa.size(); ++s) diff += std::fabs(sa[s] - sb[s]);
      // An average over the 24 columns, so the height differences must add up to more than 2.4.
      // One tall chimney on an otherwise equal outline may not be enough.
      EXPECT_GT(diff / 24.0f, 0.1f) << "side views nearly alike";
    }
  }
}

// Distance along the ray to the nearest triangle it hits (either side), or -1.
float RayHit(const MeshData& m, Vec3 from, Vec3 dir) {
  // Möller–Trumbore intersection against each triangle in turn. The result is a true distance only
  // if dir has unit length, which is why callers normalise it.
  float best = -1;
  for (size_t t = 0; t < m.indices.size() / 3; ++t) {
    const Vec3 a = test::Corner(m, t, 0), b = test::Corner(m, t, 1), c = test::Corner(m, t, 2);
    const Vec3 e1 = b - a, e2 = c - a, p = Cross(dir, e2);
    const float det = Dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle or the triangle has no
    // area. Taking the absolute value keeps hits on the back side.
    if (std::fabs(det) < 1e-9f) continue;
    const Vec3 s = from - a;
    const float u = Dot(s, p) / det;
    // u and v are the hit's barycentric coordinates. It lies inside the triangle only if both are
    // at least 0 and their sum is at most 1.
    if (u < 0 || u > 1) continue;
    const Vec3 q = Cross(s, e1);
    const float v = Dot(dir, q) / det;
    if (v < 0 || u + v > 1) continue;
    const float d = Dot(e2, q) / det;
    // Hits behind the start or practically on it are dropped. The test for best < 0 lets the first
    // real hit replace the -1 marker.
    if (d > 1e-4f && (best < 0 || d < best)) best = d;
  }
  return best;
}

TEST(ArtCabs, TheDriverSeesTheLineAheadOverTheDeskInFront) {
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE("cab_" + std::to_string(i));
    const MeshData cab = BuildOrDie("cab_" + std::to_string(i));
    const Vec3 eye = CabEye(i);
    // Nothing of the cab may stand in the line from the eye to the track
    // ahead. 10 m ahead is the middle of the cab view (the camera looks at its
    // anchor, 3.5 down and 10 ahead). A steam engine's running board and a
    // road switcher's short hood hide the nearest metres, as on the real thing.
    const float clearFrom[9] = {10, 30, 10, 10, 10, 30, 20, 10, 10};
    for (float ahead : {10.0f, 20.0f, 30.0f, 80.0f}) {
      // Distances nearer than the cab's own limit are skipped: cabs 1 and 5 are tested at 30 and
      // 80 only, cab 6 from 20 on, the others at all four.
      if (ahead < clearFrom[i]) continue;
      SCOPED_TRACE(ahead);
      const Vec3 target{eye.x, 0.0f, eye.z + ahead};
      const float hit = RayHit(cab, eye, (target - eye).Normalized());
      // Either the ray misses the cab altogether (-1) or it meets it only beyond the target point,
      // which does not block the view.
      EXPECT_TRUE(hit < 0 || hit > (target - eye).Length()) << "view blocked " << hit << " m from the eye";
    }
    // Looking steeply down in front: the desk (or the floor by it) close by.
    const float desk = RayHit(cab, eye, Vec3{0, -1, 0.8f}.Normalized());
    // The lower limit also catches a miss, since RayHit then returns -1. The same goes for the
    // back wall below.
    EXPECT_GT(desk, 0.2f);
    EXPECT_LT(desk, 2.5f);
    // Behind the driver: the cab's back wall, not the open air.
    const float back = RayHit(cab, eye, Vec3{0, -0.2f, -1}.Normalized());
    EXPECT_GT(back, 0.0f);
    EXPECT_LT(back, 3.5f);
  }
}

TEST(ArtCabs, WearTheirLocomotivesColoursAhead) {
  // What lies ahead of the glass and under it is the locomotive's own: the
  // cab shows a good patch of the livery's main colour, not just a generic room.
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE("cab_" + std::to_string(i));
    // The comparison is by colour family, so lighter and darker shades of the livery in the cab
    // count towards the area too.
    const std::string main = Family(ColoursByArea(BuildOrDie("loco_" + std::to_string(i))).front());
    const MeshData cab = BuildOrDie("cab_" + std::to_string(i));
    double area = 0;
    for (size_t t = 0; t < cab.indices.size() / 3; ++t)
      if (Family(cab.vertices[cab.indices[t * 3]].color) == main) area += test::TriangleArea(cab, t);
    EXPECT_GT(area, 0.5) << main;
  }
}

TEST(ArtCoaches, WearTheirLocomotivesLivery) {
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    Color coach = ColoursByArea(BuildOrDie("coach_" + std::to_string(i))).front();
    Color loco = ColoursByArea(BuildOrDie("loco_" + std::to_string(i))).front();
    // Stricter than the cab test: the largest single colour must be exactly equal, not just of the
    // same family.
    EXPECT_EQ(coach, loco) << "coach main colour " << coach.r << " " << coach.g << " " << coach.b;
  }
}

TEST(ArtRailVehicles, StandOnTheRailsWithinTheLoadingGauge) {
  for (const std::string& name : Names()) {
    if (name.rfind("loco_", 0) != 0 && name.rfind("coach_", 0) != 0) continue;
    SCOPED_TRACE(name);
    Aabb b = ComputeAabb(BuildOrDie(name));
    EXPECT_GE(b.min.y, 0.0f);  // nothing below the rail top
    // The side that sticks out furthest decides, so a vehicle shifted off centre cannot hide its
    // overhang in its total width.
    EXPECT_LE(std::max(-b.min.x, b.max.x), 1.6f);
    EXPECT_NEAR(b.min.x, -b.max.x, 0.05f);  // symmetric about the track centre
    EXPECT_LT(std::fabs(b.Center().z), 0.6f);
  }
}

TEST(ArtTrack, RailHeadsAtGaugeAndRailTop) {
  // For each piece: rails are the highest thing over the track bed, and only they reach it.
  struct Case {
    const char* name;
    float halfWidth;  // only look within this distance of the centre line
  };
  for (Case c : {Case{"rail_straight_10", 3}, Case{"bridge_20", 1.2f}, Case{"turntable", 1.2f}}) {
    SCOPED_TRACE(c.name);
    MeshData m = BuildOrDie(c.name);
    float top = -1e9f;
    // Two passes are needed: the first finds the highest point near the centre line, the second
    // checks that the vertices within 0.01 of the rail top lie at half the gauge on either side.
    for (const render::Vertex& v : m.vertices) {
      if (std::fabs(v.pos.x) <= c.halfWidth) top = std::max(top, v.pos.y);
    }
    EXPECT_NEAR(top, kRailTop, 1e-5f);
    int heads = 0;
    for (const render::Vertex& v : m.vertices) {
      if (std::fabs(v.pos.x) > c.halfWidth || v.pos.y < kRailTop - 0.01f) continue;
      ++heads;
      EXPECT_NEAR(std::fabs(v.pos.x), kGauge * 0.5f, 0.05f);
    }
    // Guards against an empty check: with no vertex at rail height the loop above would test
    // nothing.
    EXPECT_GT(heads, 0);
  }
  Aabb track = ComputeAabb(BuildOrDie("rail_straight_10"));
  // The piece runs from z = 0 to z = 10 and not around its middle, so copies placed 10 apart join
  // end to end.
  EXPECT_NEAR(track.min.z, 0, 1e-5f);
  EXPECT_NEAR(track.max.z, 10, 1e-5f);
  EXPECT_NEAR(track.min.y, 0, 1e-5f);
  // The loose pieces line up with the assembled track.
  Aabb rail = ComputeAabb(BuildOrDie("rail_bar")), sleeper = ComputeAabb(BuildOrDie("sleeper"));
  EXPECT_NEAR(rail.max.y, kRailTop, 1e-5f);
  // The underside of the rail must rest on top of the sleeper, with neither a gap nor an overlap.
  EXPECT_NEAR(rail.min.y, sleeper.max.y, 1e-5f);
  EXPECT_NEAR(rail.Center().x, 0, 1e-5f);
  EXPECT_NEAR(rail.min.z, 0, 1e-5f);
  EXPECT_NEAR(sleeper.Center().z, 0, 1e-5f);
}

TEST(ArtWheel, RoundWithTheAxleAlongX) {
  Aabb b = ComputeAabb(BuildOrDie("wheel"));
  EXPECT_NEAR(b.Size().y, b.Size().z, 0.02f);
  EXPECT_NEAR(b.Size().y * 0.5f, kWheelRadius, 0.05f);
  EXPECT_LT(b.Size().x, 0.5f * b.Size().y);
  // The origin must be the hub, otherwise the wheel would wobble when turned about its own x axis.
  EXPECT_NEAR(b.Center().y, 0, 1e-4f);
  EXPECT_NEAR(b.Center().z, 0, 1e-4f);
}

TEST(ArtTerrain, TilesMeetSeamlesslyAndRollGently) {
  MeshData m = BuildOrDie("terrain_tile");
  // Heights along each edge, keyed by the position along it in hundredths. Rounding to whole
  // numbers gives matching keys on opposite edges: 12.5 becomes 1250 on both.
  std::map<long, float> west, east, south, north;
  float lo = 1e9f, hi = -1e9f;
  for (const render::Vertex& v : m.vertices) {
    EXPECT_GT(v.normal.y, 0.7f);  // faces up, no cliffs
    lo = std::min(lo, v.pos.y);
    hi = std::max(hi, v.pos.y);
    long kx = std::lround(v.pos.x * 100), kz = std::lround(v.pos.z * 100);
    if (std::fabs(v.pos.x + 50) < 1e-3f) west[kz] = v.pos.y;
    if (std::fabs(v.pos.x - 50) < 1e-3f) east[kz] = v.pos.y;
    if (std::fabs(v.pos.z + 50) < 1e-3f) south[kx] = v.pos.y;
    if (std::fabs(v.pos.z - 50) < 1e-3f) north[kx] = v.pos.y;
  }
  EXPECT_GT(hi - lo, 1.0f);  // hills, not a flat sheet
  // Makes sure the edges were really found, as the loops below would pass on empty maps.
  ASSERT_GE(west.size(), 10u);
  ASSERT_EQ(west.size(), east.size());
  ASSERT_EQ(south.size(), north.size());
  // Opposite edges must match exactly, because any difference would show as a crack where two
  // copies of the tile meet.
  for (const auto& [z, y] : west) EXPECT_EQ(east[z], y) << "z " << z;
  for (const auto& [x, y] : south) EXPECT_EQ(north[x], y) << "x " << x;
}

// What the scene renderer swaps in for far chunks must look like the near mesh from afar:
// the same box within a few percent, much the same colours, far fewer triangles.
TEST(ArtFarVersions, KeepOutlineAndColoursWithFarFewerTriangles) {
  int found = 0;
  for (const std::string& name : Names()) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, "_far") == 0) continue;
    const std::string far = FarVersion(name);
    // FarVersion returns the name itself when there is no cheaper mesh, so equality means there is
    // nothing to compare.
    if (far == name) continue;
    SCOPED_TRACE(name);
    ++found;
    MeshData near = BuildOrDie(name), farMesh = BuildOrDie(far);
    // Whole-number form of "at most 60 percent": a near mesh of 600 triangles allows a far one of
    // 360.
    EXPECT_LE(farMesh.indices.size() * 10, near.indices.size() * 6) << "not cheaper enough";
    Aabb a = ComputeAabb(near), b = ComputeAabb(farMesh);
    // A fifth of the near mesh's size on each axis, plus 0.05 so that very thin meshes still get
    // some slack. A length of 10 allows 2.05.
    Vec3 tol = a.Size() * 0.2f + Vec3{0.05f, 0.05f, 0.05f};
    EXPECT_NEAR(b.Center().x, a.Center().x, tol.x);
    EXPECT_NEAR(b.Center().z, a.Center().z, tol.z);
    EXPECT_NEAR(b.max.y, a.max.y, tol.y);
    EXPECT_NEAR(b.Size().x, a.Size().x, tol.x);
    EXPECT_NEAR(b.Size().z, a.Size().z, tol.z);
    if (name != "terrain_tile" && name != "snow_tile") {  // their skirts hang below
      EXPECT_NEAR(b.min.y, a.min.y, tol.y);
    }
    EXPECT_LT(HistogramDistance(ColourHistogram(near), ColourHistogram(farMesh)), 0.9) << "colours drift";
  }
  // This count has to change whenever a mesh gains or loses its far version.
  EXPECT_EQ(found, 10);  // track, grass and snow terrain, four trees, three rocks
  EXPECT_EQ(FarVersion("loco_0"), "loco_0");
  EXPECT_EQ(FarVersion("no_such_mesh"), "no_such_mesh");
}

TEST(ArtTerrain, FarTileSharesTheNearHeightsAndHidesSlitsWithSkirts) {
  MeshData near = BuildOrDie("terrain_tile"), far = BuildOrDie("terrain_tile_far");
  std::map<std::pair<long, long>, float> nearHeights;
  for (const render::Vertex& v : near.vertices)
    nearHeights[{std::lround(v.pos.x * 100), std::lround(v.pos.z * 100)}] = v.pos.y;
  int onLattice = 0, skirtFaces = 0;
  for (size_t t = 0; t < far.indices.size() / 3; ++t) {
    const render::Vertex& v = far.vertices[far.indices[t * 3]];
    if (v.normal.y > 0.7f) continue;
    // Anything not facing up is a skirt on an edge, facing out of the tile.
    ++skirtFaces;
    Vec3 c = (test::Corner(far, t, 0) + test::Corner(far, t, 1) + test::Corner(far, t, 2)) * (1.0f / 3);
    // The larger of |x| and |z| at the triangle's centre tells which edge the skirt hangs on. A
    // centre at x = 50, z = 12 is on the east edge, so its normal must point along +x.
    const bool eastWest = std::fabs(c.x) > std::fabs(c.z);
    EXPECT_NEAR(eastWest ? std::fabs(c.x) : std::fabs(c.z), 50, 1e-3f);
    const Vec3 out = eastWest ? Vec3{c.x > 0 ? 1.0f : -1.0f, 0, 0} : Vec3{0, 0, c.z > 0 ? 1.0f : -1.0f};
    EXPECT_GT(Dot(v.normal, out), 0.99f);
  }
  for (const render::Vertex& v : far.vertices) {
    if (v.normal.y <= 0.7f) continue;
    auto it = nearHeights.find({std::lround(v.pos.x * 100), std::lround(v.pos.z * 100)});
    // Each upward-facing far vertex must coincide with a near one. ASSERT is needed because the
    // iterator is dereferenced on the next line.
    ASSERT_NE(it, nearHeights.end()) << v.pos.x << "," << v.pos.z;
    EXPECT_EQ(it->second, v.pos.y);
    ++onLattice;
  }
  EXPECT_GT(onLattice, 0);
  // Four edges of eight segments with two triangles each, 64 in all, so a missing or doubled skirt
  // piece shows up.
  EXPECT_EQ(skirtFaces, 4 * 8 * 2);
}

TEST(ArtPivotingParts, StartAtThePivotAndReachAlongX) {
  for (const char* name : {"barrier_arm", "crossing_arm"}) {
    SCOPED_TRACE(name);
    Aabb b = ComputeAabb(BuildOrDie(name));
    // The pivot is the mesh's origin. An arm may reach up to 0.8 behind it, must extend more than
    // 3 ahead, and must have the pivot within its height, so that it turns about a point on
    // itself.
    EXPECT_GE(b.min.x, -0.8f);
    EXPECT_LE(b.min.x, 0.0f);
    EXPECT_GT(b.max.x, 3.0f);
    EXPECT_LT(b.min.y, 0.0f);
    EXPECT_GT(b.max.y, 0.0f);
  }
}

}  // namespace
}  // namespace ts::art
