#pragma once
// Plays one named sound when an authored callback list calls it.

#include <string>

#include "engine/core/Component.h"

namespace ZK_Audio {

class PlayAudio : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnPlaySound();

  std::string _nameAudio;
};

}  // namespace ZK_Audio
