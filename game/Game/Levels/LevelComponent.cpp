/*
 * Runs a level as a walk through _arrStages, with the position held in the shared _curStageIndex
 * asset. Play and PlayFrom set the index and PlayStage shows the stage at it; NextStage hides that
 * stage, adds one and calls PlayStage again, until the index reaches the stage count and OnResult
 * reports a win. While enabled, the component also listens to two channels: answer clicks, which
 * are tracked, and second-chance requests, which go to the current stage.
 */
#include "game/Game/Levels/LevelComponent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Events/GameEventUtility.h"
#include "game/Game/Levels/StageComponent.h"
#include "game/Utility/Logger/GameLogger.h"
#include "game/Utility/ScriptableAssets/IntVariableSO.h"
#include "game/Utility/StringBuilderUtility.h"

void LevelComponent::Register(engine::Registry& r) {
  r.Add<LevelComponent, ZK_Auto_Inject_Components::AutoInjectComponents>("LevelComponent")
      .Field("_levelIndex", &LevelComponent::_levelIndex)
      .Field("_onButtonAnswerClickedEvent", &LevelComponent::_onButtonAnswerClickedEvent)
      .Field("_onSecondChanceClickedEvent", &LevelComponent::_onSecondChanceClickedEvent)
      .Field("_curStageIndex", &LevelComponent::_curStageIndex)
      .Field("_arrStages", &LevelComponent::_arrStages)
      .Method("Play", &LevelComponent::Play)
      .Method("_Inspector_NextStage", &LevelComponent::_Inspector_NextStage)
      .Method("_Inspector_GameOver", &LevelComponent::_Inspector_GameOver);
}

void LevelComponent::OnEnable() {
  ZK_GameEvent::GameEventUtility::SubscribeEvent(
      this, _onButtonAnswerClickedEvent, _buttonChoiceClickedEvent,
      [this](const engine::Payload& data) { ButtonChoiceClickedListener(data); });
  ZK_GameEvent::GameEventUtility::SubscribeEvent(
      this, _onSecondChanceClickedEvent, _secondChanceClickdEvent,
      [this](const engine::Payload& data) { SecondChanceClickedListener(data); });
}

void LevelComponent::OnDisable() {
  if (_onButtonAnswerClickedEvent) _onButtonAnswerClickedEvent->Unsubscribe(_buttonChoiceClickedEvent);
  if (_onSecondChanceClickedEvent) _onSecondChanceClickedEvent->Unsubscribe(_secondChanceClickdEvent);
  // Result subscribers do not outlast a disable: whoever needs the result must subscribe again
  // afterwards. OnPlayStage keeps its subscribers.
  OnResult.Clear();
}

void LevelComponent::OnDestroy() { OnResult.Clear(); }

void LevelComponent::Play() {
  if (!_curStageIndex) {
    GameLogger::LogError("Current Stage Index Not Found ", name());
    return;
  }
  _curStageIndex->intValue = 0;
  PlayStage();
}

void LevelComponent::PlayFrom(int stage) {
  if (!_curStageIndex) {
    GameLogger::LogError("Current Stage Index Not Found ", name());
    return;
  }
  // With 3 stages, 0 to 2 are kept, while -1 and 3 both become 0.
  _curStageIndex->intValue = stage >= 0 && stage < TotalStage() ? stage : 0;
  PlayStage();
}

int LevelComponent::CurrentStageIndex() const { return _curStageIndex ? _curStageIndex->intValue : 0; }

void LevelComponent::_Inspector_NextStage() { NextStage(); }

// Reports the loss without changing the index or _currentStage, so a later second chance still
// reaches the same stage.
void LevelComponent::_Inspector_GameOver() {
  if (OnResult.HasSubscribers()) OnResult.Invoke(false);
}

void LevelComponent::PlayStage() {
  if (!_curStageIndex) {
    GameLogger::LogError("Current Stage Index Not Found ", name());
    return;
  }
  const int i = _curStageIndex->intValue;
  if (i < 0) {
    // Only reachable by writing the shared index from outside; no stage has that number.
    GameLogger::LogError("Stage Index Out Of Range ", i);
    return;
  }
  if (i < TotalStage()) {
    _currentStage = _arrStages[static_cast<size_t>(i)];
    if (!_currentStage) {
      GameLogger::LogError("Stage Not Found ", i);
      return;
    }
    // Activated before Setup, so the authored setup callbacks run with the stage object already
    // switched on.
    _currentStage->gameObject()->SetActive(true);
    _currentStage->Setup(this);
    // The index is read again instead of reusing i: the setup callbacks have run by now and may
    // have changed it.
    if (OnPlayStage.HasSubscribers()) OnPlayStage.Invoke(_curStageIndex->intValue);
    return;
  }
  // Reached when the index equals the stage count or lies beyond it: with 3 stages, finishing
  // stage 2 gives index 3 and a win. A level without stages is won at once.
  if (OnResult.HasSubscribers()) OnResult.Invoke(true);
}

void LevelComponent::NextStage() {
  if (!_curStageIndex) {
    GameLogger::LogError("Current Stage Index Not Found ", name());
    return;
  }
  const int i = _curStageIndex->intValue;
  // Past the last stage (the level was already won) there is nothing to put away.
  try {
    // An exception thrown while the old stage is being hidden is dropped, so the level still moves
    // on to the next stage.
    if (i >= 0 && i < TotalStage())
      if (StageComponent* stage = _arrStages[static_cast<size_t>(i)].Get()) stage->gameObject()->SetActive(false);
  } catch (...) {
  }
  // Counts on from the value read before hiding, so a change made to the index during the hiding
  // is overwritten.
  _curStageIndex->intValue = i + 1;
  PlayStage();
}

void LevelComponent::ButtonChoiceClickedListener(const engine::Payload& data) {
  if (!data.As<ButtonAnswer>() || !_curStageIndex) return;
  // The stage number counts from 1 here while _levelIndex is passed on unchanged: stage index 0
  // ends the name in 1.
  const std::string nameEvent = StringBuilderUtility::AppendJoin(
      "level_", StringBuilderUtility::ConvertNumber(_levelIndex), "_", _curStageIndex->intValue + 1);
  _trackData.SendTrack(world(), nameEvent);
}

void LevelComponent::SecondChanceClickedListener(const engine::Payload& /*data*/) {
  // No stage has been started yet, so a second chance begins the level at its first stage.
  if (!_currentStage) {
    Play();
    return;
  }
  _currentStage->SecondChance();
}
