#pragma once
// The hint and skip buttons of the game screen. They are offered while the answer row
// waits for a tap (from the moment a stage shows answers that hold a right one until an
// answer is tapped or the level is replayed); the authored lists show and hide them.
// Skipping taps the right answer for the player, so a skipped stage goes the way a
// right answer goes: the stage's result, the progress mark, the analytics and the flow.
// A replay also takes away a hint hand left over from the stage lost.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/Events/GameEventData.h"
#include "game/Events/GameEventSO.h"

class ButtonAnswer;

class StageHelpers : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnEnable() override;
  void OnDisable() override;

  // Taps the shown right answer; nothing when the row is not waiting for a tap.
  void In_SkipStage();
  bool IsWaitingForAnswer() const { return _isWaitingForAnswer; }

  engine::Ref<ZK_GameEvent::GameEventSO> _onShowButtonsChoiceEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> _onButtonAnswerClickedEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> _onReplayLevelEvent;
  // The answer row whose buttons the skip looks through.
  engine::Ref<engine::Transform> _buttonsChoiceHolder;
  engine::CallbackList<> _onAvailableEvent;
  engine::CallbackList<> _onUnavailableEvent;

 private:
  void ShowButtonsChoiceListener(const engine::Payload& data);
  void ReplayLevelListener();
  void SetWaiting(bool waiting);
  ButtonAnswer* ShownRightAnswer() const;

  bool _isWaitingForAnswer = false;
  ZK_GameEvent::GameEventDataPtr _showButtonsChoiceEvent = ZK_GameEvent::NewGameEventData();
  ZK_GameEvent::GameEventDataPtr _buttonAnswerClickedEvent = ZK_GameEvent::NewGameEventData();
  ZK_GameEvent::GameEventDataPtr _replayLevelEvent = ZK_GameEvent::NewGameEventData();
};
