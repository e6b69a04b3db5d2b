#pragma once
// One entry of the audio manager's clip table: the name a clip is played by.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/reflect/Codec.h"

namespace ZK_Audio {

struct AudioClipData {
  std::string clipId;
  engine::Ref<engine::AudioClip> audioClip;

  static void Describe(engine::RecordBuilder<AudioClipData>& b) {
    b.Field("clipId", &AudioClipData::clipId).Field("audioClip", &AudioClipData::audioClip);
  }
};

}  // namespace ZK_Audio
