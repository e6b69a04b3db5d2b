#pragma once
// Plays a click sound through the audio manager whenever its UI element is clicked.

#include <string>

#include "engine/core/Component.h"
#include "engine/input/IPointerClickHandler.h"

namespace ZK_Audio {

class SoundButton : public engine::Component, public engine::IPointerClickHandler {
 public:
  static void Register(engine::Registry& r);

  void OnPointerClick(const engine::PointerEventData& eventData) override;

  std::string nameSoundClicked = "btn_click";
};

}  // namespace ZK_Audio
