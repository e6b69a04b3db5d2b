#pragma once
// A settings switch for sound or music: flips the stored value between on (1) and off
// (0), raises the setting's channel so the audio manager applies it, and shows the state.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/Events/GameEventSO.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"

namespace ZK_Audio {

class AudioSettingToggle : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnEnable() override { Refresh(); }
  void OnToggle();
  // Raises the channel without changing the value (applies the stored setting).
  void OnApply();

  engine::Ref<IntSaveAndLoadSO> _settingSave;
  engine::Ref<ZK_GameEvent::GameEventSO> _onSettingChangedEvent;
  engine::Ref<engine::Text> _stateText;
  std::string _onText = "On";
  std::string _offText = "Off";

 private:
  void Refresh();
};

}  // namespace ZK_Audio
