/*
 * Widens an orthographic camera so that the reference width still fits on narrower screens. Awake
 * fills in a missing camera and reference half height; Apply then derives the camera's size from
 * them and never writes the result back, so repeated calls do not compound.
 */
#include "game/Game/Camera/CameraFitReference.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

void CameraFitReference::Register(engine::Registry& r) {
  r.Add<CameraFitReference, engine::Component>("CameraFitReference")
      .Field("_referenceResolution", &CameraFitReference::_referenceResolution)
      .Field("_orthographicSizeReference", &CameraFitReference::_orthographicSizeReference)
      .Field("_camera", &CameraFitReference::_camera)
      .Method("SetOrthographicSize", &CameraFitReference::SetOrthographicSize);
}

float CameraFitReference::FittedSize(float referenceHalfHeight, float referenceAspect, float screenAspect) {
  if (!(referenceAspect > 0) || !(screenAspect > 0)) return referenceHalfHeight;
  // Half height 10 with reference aspect 0.5625 on a 0.45 screen gives 10 * 1.25 = 12.5; on a 0.75
  // screen it stays 10.
  return referenceHalfHeight * std::max(1.0f, referenceAspect / screenAspect);
}

void CameraFitReference::Awake() {
  if (!_camera) _camera = engine::Ref<engine::Camera>(gameObject()->GetComponent<engine::Camera>());
  // Must be read before the first Apply, or an already widened size would become the reference.
  if (!(_orthographicSizeReference > 0) && _camera) _orthographicSizeReference = _camera->orthographicSize();
}

void CameraFitReference::OnEnable() { Apply(); }

// The screen may change under a window; the check is a division and a compare.
void CameraFitReference::LateUpdate() { Apply(); }

void CameraFitReference::SetOrthographicSize(float size) {
  _orthographicSizeReference = size;
  Apply();
}

void CameraFitReference::Apply() {
  engine::Camera* cam = _camera.Get();
  if (!cam || !(_orthographicSizeReference > 0)) return;
  const float referenceAspect = _referenceResolution.y > 0 ? _referenceResolution.x / _referenceResolution.y : 0;
  cam->SetOrthographicSize(FittedSize(_orthographicSizeReference, referenceAspect, cam->aspect()));
}
