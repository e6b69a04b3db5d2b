/*
 * Declares a component whose nested record holds the operands, the operator and the two outcome
 * lists, plus a name table for the operator. The component passes itself to the record's check so
 * that the log can name the object.
 */
#pragma once
// Compares two ints from condition sources and runs one of two authored lists.

#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/reflect/InterfaceRef.h"
#include "game/Utility/ConditionsInspector/ITypeCondition.h"

class IntCondition : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  // The numbers are written out, so reordering the names does not change their values.
  enum class IntCompareType : int { Equal = 0, Greater = 1, Greater_Or_Equal = 2, Less = 3, Less_Or_Equal = 4 };

  struct IntConditionData {
    std::string description;
    IntCompareType compareType = IntCompareType::Equal;
    // Chooses the right operand: valueComparedOutside when true, valueComparedInside when false.
    bool usedValueComparedOutside = false;
    bool logger = false;
    // Left operand of the comparison; it is needed whichever right operand is chosen.
    engine::InterfaceRef<ZK_Conditions_Inspector_Game::ITypeCondition<int>> valueComparative;
    int valueComparedInside = 0;
    engine::InterfaceRef<ZK_Conditions_Inspector_Game::ITypeCondition<int>> valueComparedOutside;
    engine::CallbackList<> onConditionTrueEvent;
    engine::CallbackList<> onConditionFalseEvent;

    // sender only supplies the object name for the log line and may be null.
    void CheckCondition(engine::Component* sender);
    static void Describe(engine::RecordBuilder<IntConditionData>& b);

   private:
    bool Compare(int valueA, int valueB) const;
  };

  void OnCheckCondition() { condition.CheckCondition(this); }

  IntConditionData condition;
};

// CompareName reads this table, so a new operator needs an entry here as well as a case in
// Compare.
template <>
struct engine::EnumNames<IntCondition::IntCompareType> {
  static constexpr bool defined = true;
  static constexpr std::pair<const char*, IntCondition::IntCompareType> names[] = {
      {"Equal", IntCondition::IntCompareType::Equal},
      {"Greater", IntCondition::IntCompareType::Greater},
      {"Greater_Or_Equal", IntCondition::IntCompareType::Greater_Or_Equal},
      {"Less", IntCondition::IntCompareType::Less},
      {"Less_Or_Equal", IntCondition::IntCompareType::Less_Or_Equal}};
};
