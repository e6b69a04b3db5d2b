/*
 * Defines the plain value types that positions, rotations, colours and areas are passed around in,
 * together with scalar helpers. They are copied freely and own nothing. Comparisons are exact,
 * component by component, so values that differ only by rounding are unequal.
 */
#pragma once
// Small value types of the engine: vectors, quaternion, colour, rectangle, and the
// float helpers the game's numbers depend on.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vector2 can be passed where a Vector3 is wanted; z becomes 0.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator*(float s, Vector3 a) { return a * s; }
  friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
  constexpr Vector2 xy() const { return {x, y}; }
};

// Starts as opaque white, and a colour given by three numbers is opaque too.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

// The default value is the identity, which turns nothing. Rotating a vector and Inverse both count
// on unit length; Normalized restores it after long chains of products.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion Identity() { return {}; }
  friend Quaternion operator*(const Quaternion& a, const Quaternion& b);
  friend Vector3 operator*(const Quaternion& q, Vector3 v);
  friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
  // Euler angles in degrees, applied Z first, then X, then Y (the order authored data assumes).
  static Quaternion Euler(Vector3 degrees);
  static Quaternion Euler(float x, float y, float z) { return Euler({x, y, z}); }
  Vector3 EulerAngles() const;  // each in [0, 360)
  // Negating the vector part undoes a rotation only at unit length, as there is no division by the
  // squared length here.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(const Quaternion& a, const Quaternion& b);  // degrees
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);  // shortest path
  Quaternion Normalized() const;
};

// Position is the corner with the smallest coordinates, and the size extends from there towards
// larger x and y.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  // All four edges count as inside, so a point on the border shared by two neighbouring rectangles
  // is in both. A negative width or height contains nothing.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

namespace mathf {
inline constexpr float Deg2Rad = 0.017453292f;
inline constexpr float Rad2Deg = 57.29578f;
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// t is used as given: Lerp(10, 20, 1.5f) is 25. Pass t through Clamp01 first to stay between a and
// b.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Rounds to the nearest integer, ties to even (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
inline float RoundToEven(float v) { return std::nearbyint(v); }
// Follows the current floating-point rounding mode, which is nearest with ties to even unless the
// program changes it.
inline int RoundToEvenInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// Rounds down and not towards zero: -0.5 gives -1, where a plain cast gives 0.
int FloorToInt(float v);
// Critically damped approach toward target (Game Programming Gems 4, 1.10).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
// `velocity` is both read and written, so the caller keeps one per moving value and passes it back
// on each step. A smoothTime below 0.0001 is raised to that, which keeps the division by it
// defined.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);
Color ColorLerpUnclamped(Color a, Color b, float t);
}  // namespace mathf

}  // namespace engine
