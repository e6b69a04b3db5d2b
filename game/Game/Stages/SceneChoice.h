#pragma once
// A thing in the stage's scene that the player answers with, beside or instead of the
// answer row. It takes an answer from the moment its stage shows its answers until any
// answer of the stage is given (by it, another thing or the row), and gives its answer
// through a ButtonAnswer: the answer-clicked channel, the stage's result, the right or
// wrong callbacks, the analytics and the progress all go as they do for the row. On the
// hint channel the thing that holds the right answer shows its hand in the scene; on a
// second chance it goes back to how the stage began.

#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "game/Events/GameEventData.h"
#include "game/Events/GameEventSO.h"
#include "game/Utility/AutoInjectComponents/AutoInjectComponents.h"

class ButtonAnswer;
class StageComponent;

class SceneChoice : public ZK_Auto_Inject_Components::AutoInjectComponents {
 public:
  static void Register(engine::Registry& r);

  void OnEnable() override;
  void OnDisable() override;

  bool IsOpen() const { return _isOpen; }
  // Whether this thing would give the stage's right answer (the hint points at it).
  virtual bool HoldsRightAnswer() const = 0;
  // Gives the right answer this thing holds as the player would (a skip): false when it
  // holds none or takes no answer now.
  virtual bool GiveRightAnswer() = 0;
  // How a player gives one of this thing's answers: a press on `press`, and for a drag a
  // release at `release` (world units). For tools that drive the game from outside.
  struct Gesture {
    ButtonAnswer* answer = nullptr;
    engine::GameObject* press = nullptr;
    bool drag = false;
    engine::Vector3 release;
  };
  virtual void Gestures(std::vector<Gesture>& out) const { (void)out; }

  engine::Ref<ZK_GameEvent::GameEventSO> _onShowButtonsChoiceEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> _onButtonAnswerClickedEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> _onHintButtonChoiceEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> _onSecondChanceClickedEvent;
  // Shown on the hint when this thing holds the right answer.
  engine::Ref<engine::GameObject> _hintHand;
  // The stage whose answers open this thing; the nearest stage above it when not authored.
  engine::Ref<StageComponent> _stage;
  bool _isOpen = false;

 protected:
  static bool IsRight(const ButtonAnswer* answer);
  // Gives `answer` as the stage's answer, once: false (and nothing happens) while closed.
  bool Choose(ButtonAnswer* answer);
  // A screen point on the plane of this thing's canvas, in world units; false off any camera.
  bool PointerOnPlane(engine::Vector2 screen, engine::Vector3& out) const;
  // Slides `what` to `to` (world position), in game time.
  void Slide(engine::Transform* what, engine::Vector3 to, float seconds);

  virtual void ShowHint();
  virtual void HideHint();
  // The second chance: back to how the stage began.
  virtual void OnReset() {}

 private:
  void ShowButtonsChoiceListener(const engine::Payload& data);
  void ButtonAnswerClickedListener(const engine::Payload& data);
  void HintButtonChoiceListener(const engine::Payload& data);
  void SecondChanceClickedListener(const engine::Payload& data);
  StageComponent* Stage();

  ZK_GameEvent::GameEventDataPtr _showButtonsChoiceEvent = ZK_GameEvent::NewGameEventData();
  ZK_GameEvent::GameEventDataPtr _buttonAnswerClickedEvent = ZK_GameEvent::NewGameEventData();
  ZK_GameEvent::GameEventDataPtr _hintButtonChoiceEvent = ZK_GameEvent::NewGameEventData();
  ZK_GameEvent::GameEventDataPtr _secondChanceClickedEvent = ZK_GameEvent::NewGameEventData();
};
