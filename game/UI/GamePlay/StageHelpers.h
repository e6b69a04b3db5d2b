#pragma once
// The hint and skip buttons of the game screen. They are offered while the stage waits
// for its answer (from the moment a stage shows answers that hold a right one, in the
// answer row or in a thing of the scene, until an answer is given or the level is
// replayed); the authored lists show and hide them. Skipping gives the right answer for
// the player, so a skipped stage goes the way a right answer goes: the stage's result,
// the progress mark, the analytics and the flow.
// A replay also takes away a hint hand left over from the stage lost.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/Events/GameEventData.h"
#include "game/Events/GameEventSO.h"

class ButtonAnswer;
class SceneChoice;

class StageHelpers : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Gives the shown right answer (the row's, or a scene thing's); nothing when the stage
  // is not waiting for an answer.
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
  SceneChoice* OpenRightSceneChoice() const;

  bool _isWaitingForAnswer = false;
  // A stage showed answers with none right in the row: its things in the scene open on
  // the same event, maybe after this listener, so they are looked at once it is over.
  bool _isLookingInScene = false;
  ZK_GameEvent::GameEventDataPtr _showButtonsChoiceEvent = ZK_GameEvent::NewGameEventData();
  ZK_GameEvent::GameEventDataPtr _buttonAnswerClickedEvent = ZK_GameEvent::NewGameEventData();
  ZK_GameEvent::GameEventDataPtr _replayLevelEvent = ZK_GameEvent::NewGameEventData();
};
