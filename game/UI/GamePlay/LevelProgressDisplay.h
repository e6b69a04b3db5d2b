#pragma once
// The bar that shows where the player is in the current level: the level's number, the
// next level's number and one item per stage between them. Each item has three marker
// children: current stage (switched on when the stage starts, and left on), right answer
// and wrong answer. Items are pooled and reused across levels. On the last level of the
// level list there is no next number: the finish mark stands in its place.

#include <vector>

#include "engine/base/Object.h"
#include "engine/core/Payload.h"
#include "engine/core/Routine.h"
#include "game/Events/GameEventData.h"
#include "game/Events/GameEventSO.h"
#include "game/Utility/AutoInjectComponents/AutoInjectComponents.h"

namespace engine {
class GameObject;
class HorizontalLayoutGroup;
class Text;
}  // namespace engine
class ButtonAnswer;
class IntVariableSO;
class LevelComponent;
class LevelsContainerSO;

class LevelProgressDisplay : public ZK_Auto_Inject_Components::AutoInjectComponents {
 public:
  // Child positions inside a progress item.
  static constexpr int currentChildProgressItem = 0;
  static constexpr int correctChildProgressItem = 1;
  static constexpr int wrongChildProgressItem = 2;

  static void Register(engine::Registry& r);

  void OnEnable() override;
  void OnDisable() override;

  // The current level's items, stage 0 first.
  const std::vector<engine::Ref<engine::GameObject>>& Items() const { return _lstAllItem; }
  // Every item made so far, in pool order.
  const std::vector<engine::Ref<engine::GameObject>>& Pool() const { return _lstCenterItem; }
  int TotalStage() const { return _totalStage; }

  engine::Ref<engine::Text> _startLevelProgressText;
  engine::Ref<engine::Text> _nextLevelProgressText;
  engine::Ref<engine::HorizontalLayoutGroup> _horizontalLayoutGroup;
  engine::Ref<ZK_GameEvent::GameEventSO> _onButtonAnswerClickedEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> _onResultAnswerEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> _onSecondChanceClickedEvent;
  engine::Ref<IntVariableSO> _curStageIndex;
  engine::Ref<engine::GameObject> _centerProgresItemPrefab;
  // Shown to authors; always written from the level.
  int _totalStage = 0;
  // Optional: with the level list set, a level numbered at or past its length (level
  // numbers count from 1) shows `_lastLevelMark` instead of the next number's label.
  engine::Ref<LevelsContainerSO> _levelsContainerSO;
  engine::Ref<engine::GameObject> _lastLevelMark;

 private:
  void PlayLevelListener(LevelComponent* curLevel);
  void PlayStageListener(int curStageIndex);
  void ButtonAnswerClickedListenrer(const engine::Payload& data);
  void ResultAnswerListener(const engine::Payload& data);
  void SecondChanceClickedListener(const engine::Payload& data);
  engine::Routine ProgressItemsDisplay();
  engine::GameObject* RegisterObj(std::vector<engine::Ref<engine::GameObject>>& items,
                                  engine::GameObject* objectTemplate);
  // The item of the shared current stage, or null when there is none.
  engine::GameObject* CurrentStageItem() const;

  engine::Ref<ButtonAnswer> _buttonAnswerClicked;
  std::vector<engine::Ref<engine::GameObject>> _lstAllItem;
  ZK_GameEvent::GameEventDataPtr _buttonAnswerClickedEvent = ZK_GameEvent::NewGameEventData();
  ZK_GameEvent::GameEventDataPtr _resultAnswerEvent = ZK_GameEvent::NewGameEventData();
  ZK_GameEvent::GameEventDataPtr _secondChanceClickedEvent = ZK_GameEvent::NewGameEventData();
  std::vector<engine::Ref<engine::GameObject>> _lstCenterItem;
};
