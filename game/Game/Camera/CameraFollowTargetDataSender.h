#pragma once
// Placed in level content: tells the camera what to follow when authored callbacks say so.

#include "engine/base/Object.h"
#include "game/Events/GameEventSO.h"
#include "game/Game/Camera/CameraFollowTarget.h"
#include "game/Utility/AutoInjectComponents/AutoInjectComponents.h"

class CameraFollowTargetDataSender : public ZK_Auto_Inject_Components::AutoInjectComponents {
 public:
  static void Register(engine::Registry& r);

  // Raises the camera-target channel with a copy of _data.
  void OnSendData();

  CameraFollowTarget::CameraFollowTargetData _data;
  engine::Ref<ZK_GameEvent::GameEventSO> _onCameraTargetEvent;
};
