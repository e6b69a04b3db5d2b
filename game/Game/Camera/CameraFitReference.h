#pragma once
// Keeps the whole reference screen visible to the world camera on any screen shape. The
// camera's authored size is the half height the stage was laid out for on the reference
// screen; on a screen narrower than the reference the camera grows until the reference
// width fits too, so a tall phone shows more sky and floor, never less of the stage.
// Sizes go through SetOrthographicSize (the follow camera's zoom does): one set on the
// camera itself is taken back on the next frame.

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

class CameraFitReference : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  // The half height wanted on the reference screen; the camera gets it widened to fit.
  void SetOrthographicSize(float size);
  // The size that fits `referenceHalfHeight` of a reference screen of `referenceAspect`
  // (width / height) inside a screen of `screenAspect`.
  static float FittedSize(float referenceHalfHeight, float referenceAspect, float screenAspect);

  engine::Vector2 _referenceResolution{1080, 1920};
  // 0 or less: the camera's own authored size.
  float _orthographicSizeReference = 0;
  engine::Ref<engine::Camera> _camera;

 private:
  void Apply();
};
