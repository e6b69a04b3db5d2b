/*
 * Groups a bool source with its two callback lists in a nested record that carries the check
 * itself; the component only exposes that check to callbacks.
 */
#pragma once
// Reads one bool from a condition source and runs one of two authored lists.

#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/reflect/InterfaceRef.h"
#include "game/Utility/ConditionsInspector/ITypeCondition.h"

namespace ZK_Conditions_Inspector_Game {

class BoolCondition : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  struct ConditionData {
    // Shown in the log line; it has no influence on the result.
    std::string description;
    bool loggerCondition = false;
    // While this is empty, a check runs neither list.
    engine::InterfaceRef<ITypeCondition<bool>> boolCondition;
    engine::CallbackList<> onTrueConditionEvent;
    engine::CallbackList<> onFalseConditionEvent;

    void CheckCondition();
    static void Describe(engine::RecordBuilder<ConditionData>& b);
  };

  void In_Bool_Check_Condition() { condition.CheckCondition(); }

  ConditionData condition;
};

}  // namespace ZK_Conditions_Inspector_Game
