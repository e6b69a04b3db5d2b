#pragma once
// One stage of a level: hands its answers to the answer row through channels (clearing
// the row as it starts) and runs its authored setup and second-chance callbacks.

#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/core/CallbackList.h"
#include "engine/reflect/ContentCheck.h"
#include "game/Buttons_Answer/ButtonsAnswerContainer.h"
#include "game/Events/GameEventSO.h"
#include "game/Utility/AutoInjectComponents/AutoInjectComponents.h"

class LevelComponent;

class StageComponent : public ZK_Auto_Inject_Components::AutoInjectComponents {
 public:
  static void Register(engine::Registry& r);
  // What `check` holds an authored stage to: answers, exactly one of them right.
  static void CheckAuthored(const StageComponent& stage, engine::CheckContext& ctx);

  void Setup(LevelComponent* levelComponent);
  void OnShowButtonsChoice();
  void OnResultButtonsChoice();
  void OnReplay();
  void SecondChance();

  // Shared with the channel listeners as is: they see this very array.
  std::shared_ptr<std::vector<ButtonsAnswerContainer::ButtonAnswerData>> _buttonAnswerDatas =
      std::make_shared<std::vector<ButtonsAnswerContainer::ButtonAnswerData>>();
  engine::Ref<ZK_GameEvent::GameEventSO> _onShowButtonsChoiceEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> _onResultAnswerEvent;
  engine::CallbackList<> _onSetupEvent;
  engine::CallbackList<> _onSecondChanceEvent;
  engine::Ref<LevelComponent> _levelComponent;

 private:
  // What the row is shown as the stage starts: nothing yet.
  std::shared_ptr<std::vector<ButtonsAnswerContainer::ButtonAnswerData>> _noButtonAnswerDatas =
      std::make_shared<std::vector<ButtonsAnswerContainer::ButtonAnswerData>>();
};
