#pragma once
// The row of answer buttons: a fixed pool, shown one button per answer of the current
// stage, scaled to fit the holder. It takes exactly one tap per stage and, when the
// stage reports the result, fires the tapped button's right or wrong callbacks.

#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/core/CallbackList.h"
#include "engine/core/RectTransform.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/ContentCheck.h"
#include "engine/render/Sprite.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/Events/GameEventData.h"
#include "game/Events/GameEventSO.h"
#include "game/Utility/AutoInjectComponents/AutoInjectComponents.h"

class ButtonAnswer;

class ButtonsAnswerContainer : public ZK_Auto_Inject_Components::AutoInjectComponents {
 public:
  // One answer of a stage, authored on the stage and copied into its button.
  struct ButtonAnswerData {
    bool IsCorrectAnswer = false;
    bool IsRewardVideo = false;
    engine::Ref<engine::Sprite> Icon;
    engine::CallbackList<> Response;

    static void Describe(engine::RecordBuilder<ButtonAnswerData>& b) {
      b.Field("IsCorrectAnswer", &ButtonAnswerData::IsCorrectAnswer)
          .Field("IsRewardVideo", &ButtonAnswerData::IsRewardVideo)
          .Field("Icon", &ButtonAnswerData::Icon)
          .Field("Response", &ButtonAnswerData::Response);
    }
  };
  using ButtonAnswerDataList = std::vector<ButtonAnswerData>;

  // A row shows a handful of answers; an authored pool far beyond that is a mistake that
  // must not make the game grow without bound.
  static constexpr int kMaxButtonPool = 16;

  static void Register(engine::Registry& r);
  // What `check` holds the authored row to: a pool that fits every stage, a row on screen.
  static void CheckAuthored(const ButtonsAnswerContainer& row, engine::CheckContext& ctx);

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void SetProgress(int situationIndex) { currentIndex = situationIndex; }
  // Bound to the holder's size-change notification; must run before answers are shown.
  void OnRectChangeButtonChoiceHolder();

  int _amountButtonPool = 3;
  engine::Ref<ButtonAnswer> _btnAnswerPrefab;
  engine::Ref<engine::RectTransform> _buttonsChoiceHolder;
  engine::Ref<ZK_GameEvent::GameEventSO> _onButtonAnswerClickedEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> _onHintButtonChoiceEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> _onResultAnswerEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> _onShowButtonsChoiceEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> _onReplayLevelEvent;
  engine::Ref<engine::HorizontalLayoutGroup> _layoutGroup;
  float _widthButtonsChoiceHolder = 0;
  float _heightButtonsChoiceHolder = 0;
  bool isButtonsChoiceActiveInHierarchy = false;
  int totalProgress = 0;
  int currentIndex = 0;
  engine::Ref<ButtonAnswer> _buttonAnswerClicked;
  // The stage's own array, shared rather than copied.
  std::shared_ptr<ButtonAnswerDataList> _arrButtonsChoiceData;
  std::vector<engine::Ref<ButtonAnswer>> _lstButtonsChoice;
  float _widthButtonChoice = 0;
  float _heightButtonChoice = 0;
  ZK_GameEvent::GameEventDataPtr _showButtonsChoiceEvent = ZK_GameEvent::NewGameEventData();
  ZK_GameEvent::GameEventDataPtr _resultAnswerEvent = ZK_GameEvent::NewGameEventData();
  ZK_GameEvent::GameEventDataPtr _buttonAnswerClickedEvent = ZK_GameEvent::NewGameEventData();
  ZK_GameEvent::GameEventDataPtr _hintButtonChoiceEvent = ZK_GameEvent::NewGameEventData();
  ZK_GameEvent::GameEventDataPtr _replayLevelEvent = ZK_GameEvent::NewGameEventData();

 private:
  void ShowButtonsChoiceListener(const engine::Payload& data);
  void ButtonAnswerClickedListener(const engine::Payload& data);
  void ResultAnswerListener(const engine::Payload& data);
  void HintButtonChoiceListener(const engine::Payload& data);
  void ReplayLevelListener(const engine::Payload& data);
  float CalculatorScaleButtonChoice(int length) const;
  void HideButtonsAnswer(ButtonAnswer* buttonAnswerSkip);
  void Hint();
};
