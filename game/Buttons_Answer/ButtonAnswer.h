#pragma once
// One pooled answer button: holds a copy of one answer, takes one tap per setup and
// runs the callbacks authored on the button template.

#include "engine/base/Object.h"
#include "engine/core/CallbackList.h"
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
  // The tap handler, attached to the button control by Setup. On the ad face, with
  // `_onWatchRewardAdsEvent` authored, a tap asks for the video instead and the answer
  // waits for OnRewardAdsWatched.
  void OnAnswerClicked();
  // The video asked for by the ad face has been watched: the face turns to the answer's
  // picture and the answer is taken as if tapped. Nothing happens unless the button is
  // waiting for its video and still takes its answer.
  void OnRewardAdsWatched();
  bool IsWaitingRewardAds() const { return _isWaitingRewardAds; }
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
  // Run by a tap on the ad face, in place of the answer (the template binds its rewarded
  // video here); empty, the ad face answers at once.
  engine::CallbackList<> _onWatchRewardAdsEvent;
  ZK_GameEvent::GameEventDataPtr _secondChanceClickedEvent = ZK_GameEvent::NewGameEventData();
  bool _isWatchRewardAds = false;

 private:
  // The ad face was tapped and its video asked for; cleared by the next setup, by the row
  // no longer taking answers, and when the button goes away.
  bool _isWaitingRewardAds = false;

  void ReturnDefault();
  void SecondChanceClickedListener(const engine::Payload& data);
};
