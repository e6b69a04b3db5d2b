#pragma once
// A level: plays its stages one after the other and reports the end (won or lost) to
// whoever started it. Authored stage content drives it through _Inspector_NextStage
// (right answer) and _Inspector_GameOver (wrong answer).

#include <vector>

#include "engine/base/Object.h"
#include "engine/core/Notification.h"
#include "game/Events/GameEventData.h"
#include "game/Events/GameEventSO.h"
#include "game/Game/TrackData.h"
#include "game/Utility/AutoInjectComponents/AutoInjectComponents.h"

class IntVariableSO;
class StageComponent;

class LevelComponent : public ZK_Auto_Inject_Components::AutoInjectComponents {
 public:
  static void Register(engine::Registry& r);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Play();
  // Plays from the stage at `stage` (0-based); from the first when the level has no such stage.
  void PlayFrom(int stage);
  // The 0-based index of the stage being played (the stage count once the level is won).
  int CurrentStageIndex() const;
  void _Inspector_NextStage();
  void _Inspector_GameOver();

  int TotalStage() const { return static_cast<int>(_arrStages.size()); }
  int LevelIndex() const { return _levelIndex; }

  int _levelIndex = 0;
  engine::Ref<ZK_GameEvent::GameEventSO> _onButtonAnswerClickedEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> _onSecondChanceClickedEvent;
  engine::Ref<IntVariableSO> _curStageIndex;
  std::vector<engine::Ref<StageComponent>> _arrStages;
  engine::Ref<StageComponent> _currentStage;
  ZK_GameEvent::GameEventDataPtr _buttonChoiceClickedEvent = ZK_GameEvent::NewGameEventData();
  ZK_GameEvent::GameEventDataPtr _secondChanceClickdEvent = ZK_GameEvent::NewGameEventData();
  TrackData _trackData;

  // End of the level: true = every stage passed, false = lost.
  engine::Notification<bool> OnResult;
  // A stage started; its 0-based index.
  engine::Notification<int> OnPlayStage;

 private:
  void PlayStage();
  void NextStage();
  void ButtonChoiceClickedListener(const engine::Payload& data);
  void SecondChanceClickedListener(const engine::Payload& data);
};
