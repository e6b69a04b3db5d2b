#include "game/Game/Levels/StageComponent.h"

#include "engine/reflect/Registry.h"
#include "game/Game/Levels/LevelComponent.h"

void StageComponent::Register(engine::Registry& r) {
  r.Add<StageComponent, ZK_Auto_Inject_Components::AutoInjectComponents>("StageComponent")
      .Field("_buttonAnswerDatas", &StageComponent::_buttonAnswerDatas)
      .Field("_onShowButtonsChoiceEvent", &StageComponent::_onShowButtonsChoiceEvent)
      .Field("_onResultAnswerEvent", &StageComponent::_onResultAnswerEvent)
      .Field("_onSetupEvent", &StageComponent::_onSetupEvent)
      .Field("_onSecondChanceEvent", &StageComponent::_onSecondChanceEvent)
      .Method("Setup", &StageComponent::Setup)
      .Method("OnShowButtonsChoice", &StageComponent::OnShowButtonsChoice)
      .Method("OnResultButtonsChoice", &StageComponent::OnResultButtonsChoice)
      .Method("OnReplay", &StageComponent::OnReplay)
      .Method("SecondChance", &StageComponent::SecondChance);
}

void StageComponent::Setup(LevelComponent* levelComponent) {
  _levelComponent = engine::Ref<LevelComponent>(levelComponent);
  // A clean row at every start: no answer of the stage before (or of this one, replayed)
  // stays up until this stage's answers come.
  if (_onShowButtonsChoiceEvent) _onShowButtonsChoiceEvent->Raise(engine::Payload::Share(_noButtonAnswerDatas));
  _onSetupEvent.Invoke();
}

void StageComponent::OnShowButtonsChoice() {
  if (_onShowButtonsChoiceEvent) _onShowButtonsChoiceEvent->Raise(engine::Payload::Share(_buttonAnswerDatas));
}

void StageComponent::OnResultButtonsChoice() {
  if (_onResultAnswerEvent) _onResultAnswerEvent->Raise(engine::Payload::Share(_buttonAnswerDatas));
}

void StageComponent::OnReplay() { Setup(_levelComponent.Get()); }

void StageComponent::SecondChance() { _onSecondChanceEvent.Invoke(); }
