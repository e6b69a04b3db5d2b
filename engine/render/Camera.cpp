/*
 * Converts between screen pixels and world points from the camera's position, rotation and
 * projection. Both directions scale by HalfHeight, half the visible height at a given distance,
 * and widen it by the screen's proportions. The z of a screen point is the distance along the
 * camera's local z axis.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace engine {

// Takes the first active camera in the order the world lists them; depth_ plays no part.
Camera* Camera::main(World& world) {
  for (Camera* c : world.FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

// Without a world the size is zero, which the callers that divide by it test for.
Vector2 Camera::Screen() const { return HasWorld() ? world().ScreenSize() : Vector2{0, 0}; }

int Camera::pixelWidth() const { return static_cast<int>(Screen().x); }
int Camera::pixelHeight() const { return static_cast<int>(Screen().y); }

float Camera::aspect() const {
  const Vector2 s = Screen();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

float Camera::HalfHeight(float distance) const {
  if (orthographic_) return orthographicSize_;
  // fieldOfView_ is the full vertical angle in degrees: 60 at distance 10 gives tan(30°) * 10,
  // about 5.77.
  return std::tan(fieldOfView_ * 0.5f * mathf::Deg2Rad) * distance;
}

float Camera::UnitsPerPixel(float distance) const {
  const Vector2 s = Screen();
  return s.y > 0 ? 2 * HalfHeight(distance) / s.y : 0.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 p) const {
  const Vector2 s = Screen();
  if (s.x <= 0 || s.y <= 0) return transform()->position();
  const float halfH = HalfHeight(p.z);
  const float halfW = halfH * s.x / s.y;
  // Maps 0..width to -1..1, so pixel 1440 of 1920 gives 0.5.
  const float nx = p.x / s.x * 2 - 1;
  const float ny = p.y / s.y * 2 - 1;
  const Transform* t = transform();
  return t->position() + t->rotation() * Vector3{nx * halfW, ny * halfH, p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
  const Vector2 s = Screen();
  const Transform* t = transform();
  const Vector3 local = t->rotation().Inverse() * (w - t->position());
  const float halfH = HalfHeight(local.z);
  // In perspective halfH is zero for a point level with the camera, and dividing by it would fail.
  // Behind the camera halfH is negative, which mirrors x and y, so check the sign of z.
  if (s.x <= 0 || s.y <= 0 || halfH == 0) return {0, 0, local.z};
  const float halfW = halfH * s.x / s.y;
  return {(local.x / halfW + 1) * 0.5f * s.x, (local.y / halfH + 1) * 0.5f * s.y, local.z};
}

void Camera::Register(Registry& r) {
  // Component is not a root base, so it must be registered earlier or Add throws.
  r.Add<Camera, Component>("Camera")
      .Field("orthographic", &Camera::orthographic_)
      .Field("orthographicSize", &Camera::orthographicSize_)
      .Field("fieldOfView", &Camera::fieldOfView_)
      .Field("backgroundColor", &Camera::backgroundColor_)
      .Field("depth", &Camera::depth_)
      .Method("set_orthographicSize", &Camera::SetOrthographicSize)
      .Method("set_backgroundColor", &Camera::SetBackgroundColor)
      .Method("set_orthographic", &Camera::SetOrthographic);
}

}  // namespace engine
