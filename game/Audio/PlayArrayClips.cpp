/*
 * Steps through the clips by polling. OnPlaySound starts the clip at the current index and keeps
 * the source it plays on; Update waits until that source is quiet, advances the index and calls
 * OnPlaySound again. A null _audioSource means no sequence is running, and Update then does
 * nothing.
 */
#include "game/Audio/PlayArrayClips.h"

#include "engine/reflect/Registry.h"
#include "game/Audio/AudioManager.h"
#include "game/Events/GameEventUtility.h"

namespace ZK_Audio {

void PlayArrayClips::Register(engine::Registry& r) {
  using Self = PlayArrayClips;
  r.Add<Self, engine::Component>("ZK_Audio::PlayArrayClips")
      .Field("_arrAudioClips", &Self::_arrAudioClips)
      .Field("_startIndex", &Self::_startIndex)
      .Field("_amountLoop", &Self::_amountLoop)
      .Field("onSecondChanceEvent", &Self::onSecondChanceEvent)
      .Method("OnPlaySound", &Self::OnPlaySound);
}

void PlayArrayClips::ResetSequence() {
  _audioSource = nullptr;
  _currentIndex = _startIndex;
  _currentLoop = _amountLoop;
}

void PlayArrayClips::OnEnable() {
  _currentIndex = _startIndex;
  _currentLoop = _amountLoop;
  ZK_GameEvent::GameEventUtility::SubscribeEvent(this, onSecondChanceEvent, secondChanceEvent,
                                                 [this](const engine::Payload& data) { SecondChanceListener(data); });
}

void PlayArrayClips::OnDisable() {
  ResetSequence();
  secondChanceEvent->isRemovelistener = true;
}

void PlayArrayClips::OnPlaySound() {
  // An index outside the array (a start index authored past its end) names no clip:
  // like a name missing from the table, it ends the sequence.
  const bool inRange = _currentIndex >= 0 && _currentIndex < static_cast<int>(_arrAudioClips.size());
  engine::AudioClip* clip = inRange ? _arrAudioClips[static_cast<size_t>(_currentIndex)].Get() : nullptr;
  // An empty slot ends the sequence without a log line; only an index out of range is reported.
  if (!clip) {
    if (!inRange)
      world().log().LogError("ZK_Audio::PlayArrayClips on \"" + gameObject()->name() + "\": no clip at index " +
                             std::to_string(_currentIndex) + " of " + std::to_string(_arrAudioClips.size()));
    _audioSource = nullptr;
    return;
  }
  AudioManager* audio = AudioManager::Instance();
  // Only the asset's name is used: what sounds is the clip the manager's table holds under that
  // id. Null, from a missing manager or an unknown id, keeps Update from advancing.
  _audioSource = audio ? audio->Play(clip->name()) : nullptr;
}

void PlayArrayClips::Update() {
  if (!_audioSource || _audioSource->isPlaying()) return;
  ++_currentIndex;
  if (_currentIndex >= static_cast<int>(_arrAudioClips.size())) {
    // Later passes begin at 0, not at _startIndex: with 3 clips, a start of 1 and 2 loops, the
    // order is 1, 2, 0, 1, 2.
    _currentIndex = 0;
    --_currentLoop;
    // The count drops at the end of a pass, so an _amountLoop of 0 plays one pass, just as 1 does.
    if (_currentLoop <= 0) {
      _audioSource = nullptr;
      return;
    }
  }
  OnPlaySound();
}

void PlayArrayClips::SecondChanceListener(const engine::Payload& /*data*/) { ResetSequence(); }

}  // namespace ZK_Audio
