// Line-side boards a driver reads: the speed-limit board with its figures and
// the junction board's arrow. Faces look down -z, at a train coming along +z.
#include <span>
#include <string>

#include "art/meshes/ArtKit.h"

namespace ts::art::kit {

namespace {

constexpr Color kPost = Rgb(110, 112, 118);
constexpr Color kInk = Rgb(20, 20, 22);
constexpr Color kBoardBlue = Rgb(25, 55, 140);

// Seven-segment figure, `w` wide and `h` tall, lower-left corner at (x, y), on the face z0..z1.
void Figure(MeshBuilder& b, int digit, float x, float y, float w, float h, float z0, float z1) {
  // Segments a..g as bit 0..6: top, top right, bottom right, bottom, bottom left, top left, middle.
  static constexpr unsigned kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const unsigned s = kSegments[digit % 10];
  const float t = w * 0.24f, mid = y + h * 0.5f;
  auto bar = [&](float x0, float y0, float x1, float y1) { Cuboid(b, {x0, y0, z0}, {x1, y1, z1}, kInk); };
  if (s & 0x01) bar(x, y + h - t, x + w, y + h);
  if (s & 0x02) bar(x + w - t, mid, x + w, y + h);
  if (s & 0x04) bar(x + w - t, y, x + w, mid);
  if (s & 0x08) bar(x, y, x + w, y + t);
  if (s & 0x10) bar(x, y, x + t, mid);
  if (s & 0x20) bar(x, mid, x + t, y + h);
  if (s & 0x40) bar(x, mid - t * 0.5f, x + w, mid + t * 0.5f);
}

}  // namespace

void SpeedBoard(int limit, MeshBuilder& b) {
  // Big enough to read from braking distance: a 1.4 m disc at eye height of the cab.
  const float cy = 3.3f, r = 0.7f;
  b.AddCylinder({0, cy * 0.5f, 0.08f}, Vec3::Up(), 0.07f, cy, 6, kPost);
  b.AddCylinder({0, cy, 0.02f}, Vec3::Forward(), r, 0.04f, 24, kRed);
  b.AddCylinder({0, cy, -0.005f}, Vec3::Forward(), r * 0.78f, 0.04f, 24, kWhite);
  const std::string figures = std::to_string(limit);
  const float w = 0.2f, gap = 0.07f, h = 0.42f;
  const float total = static_cast<float>(figures.size()) * w + static_cast<float>(figures.size() - 1) * gap;
  float x = -total * 0.5f;
  for (char c : figures) {
    Figure(b, c - '0', x, cy - h * 0.5f, w, h, -0.045f, -0.025f);
    x += w + gap;
  }
}

void JunctionBoard(bool left, MeshBuilder& b) {
  const float s = left ? -1.0f : 1.0f;
  for (float x : {-1.2f, 1.2f}) b.AddCylinder({x, 1.4f, 0.06f}, Vec3::Up(), 0.07f, 2.8f, 6, kPost);
  Cuboid(b, {-1.6f, 2.0f, -0.04f}, {1.6f, 3.3f, 0.04f}, kBoardBlue);
  Cuboid(b, {-1.5f, 2.1f, -0.05f}, {1.5f, 3.2f, -0.04f}, kWhite);
  // A fat arrow: shaft and head, pointing the way the branch leaves.
  Cuboid(b, {-0.9f, 2.55f, -0.07f}, {0.9f, 2.75f, -0.05f}, kBoardBlue);
  const float tip = s * 1.35f, base = s * 0.75f;
  // Counter-clockwise seen from +z whichever way it points.
  const Vec2 left_head[] = {{base, 2.25f}, {base, 3.05f}, {tip, 2.65f}};
  const Vec2 right_head[] = {{base, 2.25f}, {tip, 2.65f}, {base, 3.05f}};
  b.AddPrism(left ? std::span<const Vec2>(left_head) : std::span<const Vec2>(right_head), -0.07f, -0.05f, kBoardBlue);
}

}  // namespace ts::art::kit
