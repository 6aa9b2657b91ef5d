/*
 * Converts rotations between quaternions, Euler angles and matrices, blends them, and builds and
 * inverts the 4x4 matrices for placing, viewing and projecting. Quaternions are taken as unit
 * length except in EulerAngles, which normalises its own copy. Matrices are column-major and act
 * on column vectors, so in a product the right-hand one applies first: projection * view * model.
 * Degenerate input to LookRotation or Mat4::Inverse gives a usable fallback instead of an error.
 * Nothing here keeps state between calls.
 */
#include "platform/math/Math.h"

namespace ts {

namespace {
// fmod keeps the sign of its input, hence the added turn: -90 becomes 270, and 725 becomes 5.
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // Keep tiny negative round-off from printing as 360.
  if (a >= 359.9995f) a = 0;
  return a;
}
}  // namespace

// asin limits x to -90..90 before wrapping, so other angles may come back than went into Euler:
// (120, 0, 0) returns as about (60, 180, 180), the same rotation.
Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): q = Ry * Rx * Rz.
  Quat q = Normalized();
  float sinx = 2.0f * (q.w * q.x - q.y * q.z);
  // Round-off can push the sine just past 1, where asin would give NaN.
  sinx = std::clamp(sinx, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sinx) > 0.99999f) {
    // Gimbal lock: fold z into y.
    ex = std::asin(sinx);
    // Within about a quarter degree of straight up or down, y and z turn about the same axis and
    // only their combination is known: Euler(90, 30, 10) comes back as about (90, 20, 0).
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0;
  } else {
    ex = std::asin(sinx);
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quat Quat::LookRotation(Vec3 dir, Vec3 up) {
  Vec3 f = dir.Normalized();
  // Normalized gives zero for a zero-length dir, which has no direction to look in.
  if (f.LengthSq() < 1e-12f) return Identity();
  Vec3 r = Cross(up, f);
  // With up parallel to dir the cross product vanishes, so world z stands in for up; if dir lies
  // along z as well, x serves as the right axis.
  if (r.LengthSq() < 1e-10f) r = Cross(Vec3{0, 0, 1}, f);
  if (r.LengthSq() < 1e-10f) r = Vec3{1, 0, 0};
  r = r.Normalized();
  Vec3 u = Cross(f, r);
  // Rotation matrix columns r, u, f -> quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quat q;
  // s is four times the component found first. Picking w when the trace is positive, else the
  // component of the largest diagonal entry, keeps the divisor away from zero. Looking along -z
  // gives a diagonal of -1, 1, -1, so the y case runs with s = 4 and yields (0, 1, 0, 0).
  if (tr > 0) {
    float s = std::sqrt(tr + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

float Angle(Quat a, Quat b) {
  // q and -q are the same rotation, so the sign is dropped and the result stays in 0..180. The dot
  // is the cosine of half the angle: a quarter turn gives 0.7071, then 2 * 45 = 90.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  d = std::min(d, 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

Quat Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // Negating b keeps its rotation but makes the blend take the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal rotations would divide by a sine close to zero; a straight blend, normalised
  // again, is close enough there.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  float th = std::acos(d);
  float s0 = std::sin((1 - t) * th) / std::sin(th), s1 = std::sin(t * th) / std::sin(th);
  return {a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1};
}

// Equals translate * rotate * scale: each rotation column is multiplied by its own axis scale, so
// scaling happens before turning.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.m[0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[1] = 2 * (xy + wz) * s.x;
  r.m[2] = 2 * (xz - wy) * s.x;
  r.m[3] = 0;
  r.m[4] = 2 * (xy - wz) * s.y;
  r.m[5] = (1 - 2 * (xx + zz)) * s.y;
  r.m[6] = 2 * (yz + wx) * s.y;
  r.m[7] = 0;
  r.m[8] = 2 * (xz + wy) * s.z;
  r.m[9] = 2 * (yz - wx) * s.z;
  r.m[10] = (1 - 2 * (xx + yy)) * s.z;
  r.m[11] = 0;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  r.m[15] = 1;
  return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
  // Left-handed view space (+z forward) into GL clip space.
  Mat4 r;
  float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  // Mat4 starts as identity, and the 1 left in m[15] would spoil w, which has to be the view depth
  // alone.
  for (float& v : r.m) v = 0;
  r.m[0] = t / aspect;
  r.m[5] = t;
  // Depth runs from -1 at n to 1 at f after the divide by w. With n = 1 and f = 3 these are 2 and
  // -3: z = 1 gives (2 - 3) / 1 = -1, z = 3 gives (6 - 3) / 3 = 1.
  r.m[10] = (f + n) / (f - n);
  r.m[11] = 1;
  r.m[14] = -2 * f * n / (f - n);
  return r;
}

// Relies on the identity default for the entries it doesn't set. With l = 0 and rr = 800, x = 200
// maps to 200 * 0.0025 - 1 = -0.5.
Mat4 Mat4::Ortho(float l, float rr, float b, float t, float n, float f) {
  Mat4 r;
  r.m[0] = 2 / (rr - l);
  r.m[5] = 2 / (t - b);
  r.m[10] = 2 / (f - n);
  r.m[12] = -(rr + l) / (rr - l);
  r.m[13] = -(t + b) / (t - b);
  r.m[14] = -(f + n) / (f - n);
  return r;
}

// Inverts the camera's placement directly: turn back by the conjugate, with -eye turned the same
// way as the offset. An unrotated camera at (0, 0, -10) sees the world origin at z = 10.
Mat4 Mat4::View(Vec3 eye, Quat rot) {
  Quat inv = rot.Inverse();
  Mat4 r = TRS(Vec3{}, inv, Vec3::One());
  Vec3 t = inv * (-eye);
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k * 4 + rr] * o.m[c * 4 + k];
      r.m[c * 4 + rr] = s;
    }
  return r;
}

// Leaves out the bottom row and w, so it suits TRS, View and Ortho; a Perspective result would
// lack its divide.
Vec3 Mat4::TransformPoint(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Skips the translation but keeps the scale, so a unit direction may not stay unit length.
Vec3 Mat4::TransformDir(Vec3 d) const {
  return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
          m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Mat4 Mat4::Inverse() const {
  // General 4x4 inverse by cofactors.
  const float* a = m;
  Mat4 r;
  float* o = r.m;
  o[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
         a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  o[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
         a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  o[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] -
         a[12] * a[7] * a[9];
  o[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
          a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  o[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
         a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  o[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
         a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  o[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
         a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  o[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
          a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  o[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
         a[13] * a[3] * a[6];
  o[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] +
         a[12] * a[3] * a[6];
  o[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] -
          a[12] * a[3] * a[5];
  o[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] +
          a[12] * a[2] * a[5];
  o[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
         a[9] * a[3] * a[6];
  o[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
         a[8] * a[3] * a[6];
  o[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
          a[8] * a[3] * a[5];
  o[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
          a[8] * a[2] * a[5];
  // o holds the transposed cofactors, so its first row times the first column of a gives the
  // determinant.
  float det = a[0] * o[0] + a[1] * o[4] + a[2] * o[8] + a[3] * o[12];
  // A flattened matrix, such as one with a zero scale, has no inverse. Very small scales land here
  // too: 1e-7 on all three axes gives 1e-21.
  if (std::fabs(det) < 1e-20f) return Identity();
  float inv = 1.0f / det;
  for (float& v : r.m) v *= inv;
  return r;
}

}  // namespace ts
