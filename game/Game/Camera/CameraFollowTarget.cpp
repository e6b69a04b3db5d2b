/*
 * Moves its own transform after a target received over an event channel, and sets the main
 * camera's size once per message. The listener stores the message and restarts the smoothing;
 * LateUpdate then works from that state, changing the smoothing time as it goes. Without a target
 * the transform stays where it is.
 */
#include "game/Game/Camera/CameraFollowTarget.h"

#include <algorithm>
#include <limits>

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "game/Events/GameEventUtility.h"
#include "game/Game/Camera/CameraFitReference.h"

namespace {
// The camera never leaves the plane the scene is drawn from.
constexpr float kCameraZ = -10.0f;
}  // namespace

void CameraFollowTarget::CameraFollowTargetData::Describe(engine::RecordBuilder<CameraFollowTargetData>& b) {
  b.Field("CameraSize", &CameraFollowTargetData::CameraSize)
      .Field("SmoothTime", &CameraFollowTargetData::SmoothTime)
      .Field("Offset", &CameraFollowTargetData::Offset)
      .Field("Target", &CameraFollowTargetData::Target);
}

void CameraFollowTarget::Register(engine::Registry& r) {
  r.Add<CameraFollowTarget, ZK_Auto_Inject_Components::AutoInjectComponents>("CameraFollowTarget")
      .Field("distanceThreshold", &CameraFollowTarget::distanceThreshold)
      .Field("_cameraSizeDefault", &CameraFollowTarget::_cameraSizeDefault)
      .Field("_onCameraTargetEvent", &CameraFollowTarget::_onCameraTargetEvent)
      .Field("_data", &CameraFollowTarget::_data)
      .Field("_smoothTime", &CameraFollowTarget::_smoothTime);
}

void CameraFollowTarget::OnEnable() {
  ZK_GameEvent::GameEventUtility::SubscribeEvent(this, _onCameraTargetEvent, _cameraTargetEvent,
                                                 [this](const engine::Payload& d) { CameraTargetListener(d); });
}

void CameraFollowTarget::OnDisable() {
  // This only marks the record; subscribing again in OnEnable clears the mark.
  if (_onCameraTargetEvent) _onCameraTargetEvent->Unsubscribe(_cameraTargetEvent);
}

void CameraFollowTarget::CameraTargetListener(const engine::Payload& data) {
  const CameraFollowTargetData* received = data.As<CameraFollowTargetData>();
  if (!received) return;
  _data = *received;
  _smoothTime = _data.SmoothTime;
  // Speed built up towards the previous target would otherwise carry over into the new move.
  _currentVelocity = {};
  if (!(_data.CameraSize > 0)) _data.CameraSize = _cameraSizeDefault;
  engine::Camera* cam = engine::Camera::main(world());
  // Following does not depend on this camera: the data is already stored, and LateUpdate moves
  // this component's own transform.
  if (!cam) return;
  // A fitted camera takes the size as meant for the reference screen and widens it.
  if (auto* fit = cam->gameObject()->GetComponent<CameraFitReference>())
    fit->SetOrthographicSize(_data.CameraSize);
  else
    cam->SetOrthographicSize(_data.CameraSize);
}

void CameraFollowTarget::LateUpdate() {
  engine::Transform* target = _data.Target.Get();
  if (!target) return;
  engine::Transform* self = transform();
  const engine::Vector3 position = self->position();
  const engine::Vector3 targetPosition = target->position();
  const float distance = engine::Vector3::Distance(position, targetPosition);
  const float dt = world().time().deltaTime;
  // The distance is measured in 3D to the target itself, without the offset: from (0, 3, -10) to a
  // target at the origin it is about 10.4, above the default threshold of 10. With dt 0.02, a time
  // of 0.5 then becomes 0.48; at or below the threshold it becomes 0.52.
  if (distance > distanceThreshold)
    _smoothTime = std::max(_smoothTime - dt, 0.0f);
  else
    _smoothTime += dt;
  const engine::Vector3 goal{targetPosition.x + _data.Offset.x, targetPosition.y + _data.Offset.y, kCameraZ};
  self->SetPosition(engine::mathf::SmoothDamp(position, goal, _currentVelocity, _smoothTime,
                                              std::numeric_limits<float>::infinity(), dt));
  self->SetRotation(target->localRotation());
}
