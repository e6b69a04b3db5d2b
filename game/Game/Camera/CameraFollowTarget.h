#pragma once
// Makes the camera follow the target the level's content names over the camera-target
// channel. The smoothing time shrinks while the camera is far from the target and grows
// while it is near, so it catches up quickly and then settles.

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/core/Payload.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Codec.h"
#include "game/Events/GameEventData.h"
#include "game/Events/GameEventSO.h"
#include "game/Utility/AutoInjectComponents/AutoInjectComponents.h"

class CameraFollowTarget : public ZK_Auto_Inject_Components::AutoInjectComponents {
 public:
  // What the camera follows; sent by value.
  struct CameraFollowTargetData {
    // Orthographic size; 0 or less means the camera's default size.
    float CameraSize = 0;
    float SmoothTime = 0;
    // Only x and y are used: the camera stays on its own plane.
    engine::Vector3 Offset{};
    engine::Ref<engine::Transform> Target;

    static void Describe(engine::RecordBuilder<CameraFollowTargetData>& b);
  };

  static void Register(engine::Registry& r);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  const CameraFollowTargetData& Data() const { return _data; }
  float SmoothTime() const { return _smoothTime; }

  float distanceThreshold = 10;
  float _cameraSizeDefault = 15;
  engine::Ref<ZK_GameEvent::GameEventSO> _onCameraTargetEvent;
  CameraFollowTargetData _data;
  float _smoothTime = 0;

 private:
  void CameraTargetListener(const engine::Payload& data);

  ZK_GameEvent::GameEventDataPtr _cameraTargetEvent = ZK_GameEvent::NewGameEventData();
  engine::Vector3 _currentVelocity{};
};
