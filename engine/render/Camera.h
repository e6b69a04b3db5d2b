#pragma once
// A view of the world. Orthographic by default: orthographicSize is half the visible
// height in world units, the width follows the screen's aspect. The camera looks along
// +z from its position; screen points are pixels from the lower-left corner, and their z
// is the distance in front of the camera.

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine {

class Registry;
class World;

class Camera : public Component {
 public:
  static void Register(Registry& r);

  // The first enabled camera on an active object, in tree order; null when there is none.
  static Camera* main(World& world);

  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool v) { orthographic_ = v; }
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float s) { orthographicSize_ = s; }
  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }
  float depth() const { return depth_; }  // higher depth draws later, on top
  void SetDepth(float d) { depth_ = d; }

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Vector3 ScreenToWorldPoint(Vector3 screenPixels) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // World units per screen pixel on the plane `distance` in front of the camera.
  float UnitsPerPixel(float distance) const;

 private:
  // Half the visible height at `distance`; for an orthographic camera any distance.
  float HalfHeight(float distance) const;
  Vector2 Screen() const;

  bool orthographic_ = true;
  float orthographicSize_ = 5;
  float fieldOfView_ = 60;
  Color backgroundColor_{0.19215687f, 0.3019608f, 0.4745098f, 1};
  float depth_ = 0;
};

}  // namespace engine
