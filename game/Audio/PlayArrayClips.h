#pragma once
// Plays a sequence of named sounds one after another for a number of passes, following
// the source each one plays on; a second chance ends the sequence (the sounding clip
// plays out). Clips are named by their asset names, which must be ids of the audio
// manager's table.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Payload.h"
#include "game/Events/GameEventData.h"
#include "game/Events/GameEventSO.h"

namespace ZK_Audio {

class PlayArrayClips : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  // Plays the clip at the current index.
  void OnPlaySound();

  std::vector<engine::Ref<engine::AudioClip>> _arrAudioClips;
  int _startIndex = 0;
  int _amountLoop = 0;
  engine::Ref<ZK_GameEvent::GameEventSO> onSecondChanceEvent;
  engine::Ref<engine::AudioSource> _audioSource;
  int _currentIndex = 0;
  int _currentLoop = 0;
  ZK_GameEvent::GameEventDataPtr secondChanceEvent = ZK_GameEvent::NewGameEventData();

 private:
  void SecondChanceListener(const engine::Payload& data);
  void ResetSequence();
};

}  // namespace ZK_Audio
