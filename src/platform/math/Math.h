// Math: vectors, quaternions and 4x4 matrices for the engine.
// Left-handed, y up, z forward (the train's "forward" is +z). Angles in the
// public API are degrees unless a name says otherwise.
#pragma once

#include <algorithm>
#include <cmath>

namespace ts {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  float LengthSq() const { return x * x + y * y + z * z; }
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-9f ? *this / l : Vec3{};
  }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
};

inline Vec3 operator*(float s, Vec3 v) { return v * s; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
/// No component is NaN or infinite.
inline bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
/// a + (b - a) * t with t clamped to 0..1.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  return a + (b - a) * t;
}
/// Shortest signed difference b - a of two angles in degrees, in -180..180.
inline float DeltaAngle(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}
/// Lerp between two angles in degrees along the shorter arc.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {}; }
  bool operator==(const Quat&) const = default;

  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  /// Rotation by z, then x, then y (degrees), the usual game-engine order.
  static Quat Euler(float ex, float ey, float ez) {
    return AngleAxis(ey, Vec3::Up()) * AngleAxis(ex, Vec3::Right()) * AngleAxis(ez, Vec3::Forward());
  }
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
  /// Euler angles in degrees, each in 0..360.
  Vec3 EulerAngles() const;
  /// Rotation whose forward (+z) looks along dir with up as close to `up` as possible.
  static Quat LookRotation(Vec3 dir, Vec3 up = Vec3::Up());

  Quat operator*(Quat b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
            w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-9f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
  }
};

/// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);
Quat Slerp(Quat a, Quat b, float t);

/// Column-major 4x4 matrix (m[col*4+row]), as GL expects.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  static Mat4 Perspective(float fovYDeg, float aspect, float znear, float zfar);
  static Mat4 Ortho(float l, float r, float b, float t, float n, float f);
  /// View matrix of a camera at `eye` with rotation `rot` (looking along rot * +z).
  static Mat4 View(Vec3 eye, Quat rot);
  Mat4 operator*(const Mat4& o) const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 TransformDir(Vec3 d) const;
  Mat4 Inverse() const;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
};

}  // namespace ts
