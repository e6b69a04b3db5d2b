/*
 * Raises the camera-target channel with the authored follow settings on request.
 */
#include "game/Game/Camera/CameraFollowTargetDataSender.h"

#include "engine/core/Payload.h"
#include "engine/reflect/Registry.h"
#include "game/Utility/Logger/GameLogger.h"

void CameraFollowTargetDataSender::Register(engine::Registry& r) {
  r.Add<CameraFollowTargetDataSender, ZK_Auto_Inject_Components::AutoInjectComponents>("CameraFollowTargetDataSender")
      .Field("_data", &CameraFollowTargetDataSender::_data)
      .Field("_onCameraTargetEvent", &CameraFollowTargetDataSender::_onCameraTargetEvent)
      .Method("OnSendData", &CameraFollowTargetDataSender::OnSendData);
}

// The raise calls its listeners before returning and the channel stores no data, so a camera that
// subscribes later learns nothing of this target until the next call.
void CameraFollowTargetDataSender::OnSendData() {
  if (!_onCameraTargetEvent) {
    GameLogger::LogError("onCameraTargetEvent Not Found ", name());
    return;
  }
  // A copy, so later edits of _data do not move a camera already following.
  _onCameraTargetEvent->Raise(engine::Payload::Copy(_data));
}
