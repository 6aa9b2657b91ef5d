/*
 * Builds vehicle and scenery parts by turning corner points, outlines and sizes into boxes, prisms
 * and cylinders added to the caller's MeshBuilder. Nothing is kept between calls. Parts for either
 * end of a vehicle take dir as +1 or -1 and multiply their z offsets by it, so one routine serves
 * nose and tail. The hashes stand apart, giving repeatable numbers from integers or a direction.
 */
#include "art/meshes/ArtKit.h"

#include <cmath>

namespace ts::art::kit {

Color Shade(Color c, float k) { return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a}; }

Color Mix(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {
uint32_t Mix32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
}  // namespace

// Nested, so the order of the arguments matters. The added constant keeps all-zero input from
// hashing to 0, which Mix32 maps to itself.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) { return Mix32(a ^ Mix32(b ^ Mix32(c + 0x9e3779b9U))); }

float Hash01(uint32_t a, uint32_t b, uint32_t c) {
  // Dropping 8 bits leaves 24, which a float holds exactly, so the largest result is
  // 16777215/16777216, never 1.
  return static_cast<float>(Hash(a, b, c) >> 8) * (1.0f / 16777216.0f);
}

float HashDir(Vec3 d, uint32_t seed) {
  auto q = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 4096.0f))); };
  return Hash01(q(d.x) ^ (seed * 0x27d4eb2dU), q(d.y), q(d.z));
}

void Cuboid(MeshBuilder& b, Vec3 p, Vec3 q, Color c, Hidden hidden) {
  Vec3 size{std::fabs(q.x - p.x), std::fabs(q.y - p.y), std::fabs(q.z - p.z)};
  b.AddBox((p + q) * 0.5f, size, c, Quat::Identity(), hidden);
}

void Beam(MeshBuilder& b, Vec3 from, Vec3 to, float w, float h, Color c) {
  Vec3 d = to - from;
  b.AddBox((from + to) * 0.5f, {w, h, d.Length()}, c, Quat::LookRotation(d));
}

void SideExtrude(MeshBuilder& b, std::span<const Vec2> zy, float x0, float x1, Color c) {
  // Profile x -> world z, profile y -> world y, extrusion -> world x (a mirror; the builder
  // keeps the faces outward).
  Mat4 m;
  // Each group of three says where one profile axis lands: point (2, 3) at extrusion 1 becomes (1,
  // 3, 2).
  m.m[0] = 0;
  m.m[1] = 0;
  m.m[2] = 1;
  m.m[4] = 0;
  m.m[5] = 1;
  m.m[6] = 0;
  m.m[8] = 1;
  m.m[9] = 0;
  m.m[10] = 0;
  b.AddPrism(zy, x0, x1, c, m);
}

void FlatExtrude(MeshBuilder& b, std::span<const Vec2> xz, float y0, float y1, Color c) {
  Mat4 m;
  // Swaps y and z, also a mirror: outline point (2, 5) at height 1 becomes (2, 1, 5).
  m.m[0] = 1;
  m.m[1] = 0;
  m.m[2] = 0;
  m.m[4] = 0;
  m.m[5] = 0;
  m.m[6] = 1;
  m.m[8] = 0;
  m.m[9] = 1;
  m.m[10] = 0;
  b.AddPrism(xz, y0, y1, c, m);
}

void SlopePanel(MeshBuilder& b, Vec2 p0, Vec2 p1, float x0, float x1, float out, Color c) {
  // (z, y) pairs: x holds z, y holds y.
  Vec2 d = p1 - p0;
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  // A bottom edge running towards +z has d = (1, 0) and gets (0, -1, 0), downwards. Swapping p0
  // and p1 flips the side; they must differ, or len is 0.
  Vec3 outward = Vec3{0, -d.x, d.y} / len;
  Vec3 mid{(x0 + x1) * 0.5f, (p0.y + p1.y) * 0.5f, (p0.x + p1.x) * 0.5f};
  // A positive turn about +x dips +z, hence the minus: d = (1, 1) gives -45 degrees, a climbing
  // plate.
  float angle = std::atan2(-d.y, d.x) * kRad2Deg;
  b.AddBox(mid + outward * out, {x1 - x0, 0.04f, len}, c, Quat::AngleAxis(angle, Vec3::Right()));
}

void SideWindows(MeshBuilder& b, float hw, float z0, float z1, int count, float y0, float y1, Color c) {
  // From 0 to 10 with count 5 the pitch is 2: centres at 1, 3, 5, 7, 9, panes 1.44 long, gaps
  // 0.56.
  float pitch = (z1 - z0) / static_cast<float>(count);
  for (int k = 0; k < count; ++k) {
    float zc = z0 + (static_cast<float>(k) + 0.5f) * pitch;
    for (float s : {-1.0f, 1.0f}) {
      b.AddBox({s * (hw + 0.005f), (y0 + y1) * 0.5f, zc}, {0.05f, y1 - y0, pitch * 0.72f}, c);
    }
  }
}

void EndPane(MeshBuilder& b, float zFace, float dir, float x0, float x1, float y0, float y1, Color c) {
  b.AddBox({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, zFace + dir * 0.005f}, {x1 - x0, y1 - y0, 0.05f}, c);
}

void SideStripe(MeshBuilder& b, float hw, float z0, float z1, float y0, float y1, Color c) {
  for (float s : {-1.0f, 1.0f}) {
    // Stands 0.023 off the wall against 0.03 for SideWindows, so overlapping panes stay in front
    // without sharing a plane.
    b.AddBox({s * (hw + 0.003f), (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}, {0.04f, y1 - y0, z1 - z0}, c);
  }
}

void Headlamp(MeshBuilder& b, Vec3 pos, float dir, float radius, Color lens) {
  b.AddCylinder(pos, Vec3::Forward(), radius * 1.3f, 0.1f, 10, kBlack);
  b.AddCylinder(pos + Vec3{0, 0, dir * 0.06f}, Vec3::Forward(), radius, 0.04f, 10, lens);
}

void Buffers(MeshBuilder& b, float zFace, float dir) {
  for (float s : {-1.0f, 1.0f}) {
    Vec3 c{s * 0.88f, kBufferHeight, zFace};
    // The stem covers 0 to 0.32 from the face and the head 0.32 to 0.38, so they meet without a
    // gap.
    b.AddCylinder(c + Vec3{0, 0, dir * 0.16f}, Vec3::Forward(), 0.11f, 0.32f, 8, kSteel);
    b.AddCylinder(c + Vec3{0, 0, dir * 0.35f}, Vec3::Forward(), 0.21f, 0.06f, 12, kSilver);
  }
  float zHook = zFace + dir * 0.12f;
  Cuboid(b, {-0.07f, kBufferHeight - 0.14f, zHook - 0.12f}, {0.07f, kBufferHeight + 0.1f, zHook + 0.12f}, kBlack);
}

void BufferBeam(MeshBuilder& b, float zFace, float dir, Color beam) {
  float zIn = zFace - dir * 0.2f;
  Cuboid(b, {-kHalfWidth, 0.72f, std::min(zIn, zFace)}, {kHalfWidth, 1.4f, std::max(zIn, zFace)}, beam);
  Buffers(b, zFace, dir);
}

void Underframe(MeshBuilder& b, float z0, float z1, Color c) {
  Cuboid(b, {-(kHalfWidth - 0.1f), kFrameLow, z0}, {kHalfWidth - 0.1f, kFrameTop, z1}, c);
}

void RoadWheel(MeshBuilder& b, Vec3 center, float r, float w, int segments, Color tyre) {
  b.AddCylinder(center, Vec3::Right(), r, w, segments, tyre);
}

}  // namespace ts::art::kit
