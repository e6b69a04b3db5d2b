#pragma once
// Puts one music track on for a screen that has no level to choose it (home), or stops
// the music when no track is given. The track already playing is left running, so coming
// back to the screen does not restart it.

#include "engine/audio/AudioClip.h"
#include "engine/base/Object.h"
#include "engine/core/Component.h"

namespace ZK_Audio {

class PlayBackgroundMusic : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnPlayMusic();

  engine::Ref<engine::AudioClip> _clip;
};

}  // namespace ZK_Audio
