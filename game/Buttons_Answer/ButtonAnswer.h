#pragma once
// One pooled answer button: holds a copy of one answer, takes one tap per setup and
// runs the callbacks authored on the button template.

#include "engine/core/CallbackList.h"
#include "engine/base/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Buttons_Answer/ButtonsAnswerContainer.h"
#include "game/Events/GameEventData.h"
#include "game/Events/GameEventSO.h"
#include "game/Utility/AutoInjectComponents/AutoInjectComponents.h"

class ButtonAnswer : public ZK_Auto_Inject_Components::AutoInjectComponents {
 public:
  using ButtonAnswerData = ButtonsAnswerContainer::ButtonAnswerData;

  static void Register(engine::Registry& r);

  void OnEnable() override;
  void OnDisable() override;

  bool IsWatchRewardAds() const { return _isWatchRewardAds; }
  ButtonAnswerData GetButtonChoiceData() const { return _buttonChoiceData; }

  // Shows the ad face when `isWatchAds`, else the normal face.
  void SetButtonStatus(bool isWatchAds);
  void Setup(const ButtonAnswerData& buttonChoiceData);
  // The tap handler, attached to the button control by Setup.
  void OnAnswerClicked();
  void HintVisible(bool visible);
  // Drops the tap handlers added at run time; authored click bindings stay.
  void RemoveAnswerClicked();
  // Runs the correct-answer or wrong-answer callbacks of the held answer.
  void ResultAnswer();

  engine::Ref<ZK_GameEvent::GameEventSO> _onButtonAnswerClickedEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> _onSecondChanceClickedEvent;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Transform> _normalHolder;
  engine::Ref<engine::Transform> _adsHolder;
  engine::Ref<engine::RectTransform> _handButtonChoice;
  engine::Ref<engine::Button> _buttonClicked;
  bool _isSelected = false;
  ButtonAnswerData _buttonChoiceData;
  engine::CallbackList<> _onReturnDefaultEvent;
  engine::CallbackList<> _onCorrectEvent;
  engine::CallbackList<> _onWrongEvent;
  engine::CallbackList<> _onUnSelectedEvent;
  engine::CallbackList<> _onSetupEvent;
  engine::CallbackList<> _onDisableEvent;
  ZK_GameEvent::GameEventDataPtr _secondChanceClickedEvent = ZK_GameEvent::NewGameEventData();
  bool _isWatchRewardAds = false;

 private:
  void ReturnDefault();
  void SecondChanceClickedListener(const engine::Payload& data);
};
