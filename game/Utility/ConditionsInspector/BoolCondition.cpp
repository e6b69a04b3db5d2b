/*
 * Reads a bool from an authored source and runs one of two callback lists by its value. The
 * source, the lists and the log settings sit together in a ConditionData record, which is
 * described to the registry separately from the component that holds it.
 */
#include "game/Utility/ConditionsInspector/BoolCondition.h"

#include "engine/reflect/Registry.h"
#include "game/Utility/Logger/ColorLogger.h"
#include "game/Utility/Logger/GameLogger.h"

namespace ZK_Conditions_Inspector_Game {

void BoolCondition::Register(engine::Registry& r) {
  r.Add<BoolCondition, engine::Component>("ZK_Conditions_Inspector_Game::BoolCondition")
      .Field("condition", &BoolCondition::condition)
      .Method("In_Bool_Check_Condition", &BoolCondition::In_Bool_Check_Condition);
}

void BoolCondition::ConditionData::Describe(engine::RecordBuilder<ConditionData>& b) {
  b.Field("description", &ConditionData::description)
      .Field("loggerCondition", &ConditionData::loggerCondition)
      .Field("boolCondition", &ConditionData::boolCondition)
      .Field("onTrueConditionEvent", &ConditionData::onTrueConditionEvent)
      .Field("onFalseConditionEvent", &ConditionData::onFalseConditionEvent);
}

// Each check with a live source runs exactly one list; without a source neither runs, not even the
// false one.
void BoolCondition::ConditionData::CheckCondition() {
  auto* source = boolCondition.Get();
  if (!source) return;  // unset or gone: the check is skipped
  // Read once and kept, so the logged value is the one that picks the list, whatever the callbacks
  // change afterwards.
  const bool value = source->ValueCondition();
  if (loggerCondition)
    GameLogger::LogColor("Bool Condition -> ", ColorLogger::Yellowace600(), description, " : ", value);
  if (value)
    onTrueConditionEvent.Invoke();
  else
    onFalseConditionEvent.Invoke();
}

}  // namespace ZK_Conditions_Inspector_Game
