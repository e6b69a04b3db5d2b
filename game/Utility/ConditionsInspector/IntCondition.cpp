/*
 * Compares an int from an authored source with a second int and runs the true or the false
 * callback list. CheckCondition gathers both operands, Compare applies the chosen operator, and
 * CompareName serves only the log line. The second operand is either a constant in the record or
 * another source, as a flag decides.
 */
#include "game/Utility/ConditionsInspector/IntCondition.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "game/Utility/Logger/GameLogger.h"

void IntCondition::Register(engine::Registry& r) {
  r.Add<IntCondition, engine::Component>("IntCondition")
      .Field("condition", &IntCondition::condition)
      .Method("OnCheckCondition", &IntCondition::OnCheckCondition);
}

void IntCondition::IntConditionData::Describe(engine::RecordBuilder<IntConditionData>& b) {
  b.Field("description", &IntConditionData::description)
      .Field("compareType", &IntConditionData::compareType)
      .Field("usedValueComparedOutside", &IntConditionData::usedValueComparedOutside)
      .Field("logger", &IntConditionData::logger)
      .Field("valueComparative", &IntConditionData::valueComparative)
      .Field("valueComparedInside", &IntConditionData::valueComparedInside)
      .Field("valueComparedOutside", &IntConditionData::valueComparedOutside)
      .Field("onConditionTrueEvent", &IntConditionData::onConditionTrueEvent)
      .Field("onConditionFalseEvent", &IntConditionData::onConditionFalseEvent);
}

// Searches the enum's name table for the value; a value without an entry gives an empty string, so
// the log line can still be built.
static const char* CompareName(IntCondition::IntCompareType t) {
  for (auto& [name, value] : engine::EnumNames<IntCondition::IntCompareType>::names)
    if (value == t) return name;
  return "";
}

// The order of operands matters: a is the source's value and b the one it is measured against.
// With 3 and 5, Less is true and Greater is false.
bool IntCondition::IntConditionData::Compare(int a, int b) const {
  switch (compareType) {
    case IntCompareType::Equal:
      return a == b;
    case IntCompareType::Greater:
      return a > b;
    case IntCompareType::Greater_Or_Equal:
      return a >= b;
    case IntCompareType::Less:
      return a < b;
    case IntCompareType::Less_Or_Equal:
      return a <= b;
  }
  // Reached only when compareType holds none of the five values; the check then counts as false
  // and the false list runs.
  return false;
}

// The sender is used only to name its object in the log and may be null.
void IntCondition::IntConditionData::CheckCondition(engine::Component* sender) {
  // A source that is unset or gone skips the check.
  auto* a = valueComparative.Get();
  if (!a) return;
  const int valueA = a->ValueCondition();
  int valueB = valueComparedInside;
  // The outside source is looked at only when the flag is set, so it can stay unset while the
  // constant is in use.
  if (usedValueComparedOutside) {
    auto* b = valueComparedOutside.Get();
    if (!b) return;
    valueB = b->ValueCondition();
  }
  const bool result = Compare(valueA, valueB);
  if (logger)
    GameLogger::Log(sender ? sender->gameObject()->name() : std::string(), ": ", valueA, "_", valueB, "_",
                    std::string(CompareName(compareType)), "_", result);
  if (result)
    onConditionTrueEvent.Invoke();
  else
    onConditionFalseEvent.Invoke();
}
