/*
 * Implements the quaternion and easing maths whose types are declared in the header. Rotations are
 * built from single-axis turns multiplied together and read back by the matching inverse, so Euler
 * and EulerAngles have to keep the same axis order. The easing functions keep no state of their
 * own; a caller carries the velocity from step to step.
 */
#include "engine/base/Math.h"

#include <limits>

namespace engine {

// The product turns by b first and then by a, so the order of operands matters.
Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Works out the rotation matrix of q and applies it, sharing the doubled products. It expects a
// unit quaternion; another length would distort the vector as well as turn it.
Vector3 operator*(const Quaternion& q, Vector3 v) {
  const float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
          (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
          (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}

static Quaternion AxisAngle(float ax, float ay, float az, float degrees) {
  const float half = degrees * mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {ax * s, ay * s, az * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
  // Z, then X, then Y: q = qy * qx * qz.
  return AxisAngle(0, 1, 0, d.y) * AxisAngle(1, 0, 0, d.x) * AxisAngle(0, 0, 1, d.z);
}

// fmod keeps the sign, so -450 gives -90 and then 270. The second test is for tiny negatives:
// -1e-9 + 360 rounds to 360 in a float, which must become 0.
static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of the Y*X*Z composition.
  const float sinX = 2 * (w * x - y * z);
  float ex, ey, ez;
  // With X at 90 or -90 degrees, Y and Z turn about the same line and cannot be told apart. The
  // whole turn goes to Y and Z is reported as 0.
  if (std::fabs(sinX) >= 0.99999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(2 * (w * y - x * z), 1 - 2 * (y * y + z * z)) * mathf::Rad2Deg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * mathf::Rad2Deg;
    ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) * mathf::Rad2Deg;
    ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) * mathf::Rad2Deg;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quaternion Quaternion::Normalized() const {
  const float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12f) return Identity();
  return {x / len, y / len, z / len, w / len};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign is dropped. The cap at 1 keeps a rounding excess
  // from making acos return NaN.
  const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  float cosom = Dot(a, b);
  if (cosom < 0) {  // take the short way round
    b = {-b.x, -b.y, -b.z, -b.w};
    cosom = -cosom;
  }
  float s0, s1;
  // Nearly equal rotations have a sine close to 0, which would be a poor divisor, so they are
  // mixed linearly and the result is normalised.
  if (cosom > 0.9995f) {
    s0 = 1 - t;
    s1 = t;
  } else {
    const float omega = std::acos(cosom);
    const float sinom = std::sin(omega);
    s0 = std::sin((1 - t) * omega) / sinom;
    s1 = std::sin(t * omega) / sinom;
  }
  return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}.Normalized();
}

namespace mathf {

int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  // From 0 to 10 at rest with smoothTime 1 and deltaTime 0.5: omega is 2, x is 1, exp is 1 /
  // 2.715, and the result is about 2.63 with velocity 7.37.
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  if ((originalTo - current > 0.0f) == (output > originalTo)) {  // no overshoot
    output = originalTo;
    velocity = 0;  // (output - originalTo) / deltaTime, without 0/0 on a zero step
  }
  return output;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  const Vector3 originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  const float maxChangeSq = maxChange * maxChange;
  const float sqrmag = change.x * change.x + change.y * change.y + change.z * change.z;
  // Limits the length and not each axis, so the direction of travel is kept.
  if (sqrmag > maxChangeSq) {
    const float mag = std::sqrt(sqrmag);
    change = change * (maxChange / mag);
  }
  target = current - change;
  const Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * exp;
  Vector3 output = target + (change + temp) * exp;
  // A positive dot product means the step went past the target, seen from where it began.
  const Vector3 origMinusCurrent = originalTo - current;
  const Vector3 outMinusOrig = output - originalTo;
  if (origMinusCurrent.x * outMinusOrig.x + origMinusCurrent.y * outMinusOrig.y + origMinusCurrent.z * outMinusOrig.z >
      0) {
    output = originalTo;
    velocity = Vector3{};  // (output - originalTo) / deltaTime is zero here
  }
  return output;
}

Color ColorLerpUnclamped(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace mathf
}  // namespace engine
