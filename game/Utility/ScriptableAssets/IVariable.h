/*
 * Gives every value asset the same two entry points for reading and replacing its value, and lets
 * a record hold such an asset by interface.
 */
#pragma once

#include "engine/reflect/InterfaceRef.h"

template <class T>
class IVariable {
 public:
  virtual ~IVariable() = default;
  // Writing through this reference bypasses SetVariableCustom.
  virtual T& VariableCustom() = 0;
  virtual void SetVariableCustom(T value) = 0;
};

// Lets authors pick any value asset by interface.
template <class T>
struct InterfaceReferenceIVariableGroup {
  engine::InterfaceRef<IVariable<T>> Element;
  static void Describe(engine::RecordBuilder<InterfaceReferenceIVariableGroup>& b) {
    b.Field("Element", &InterfaceReferenceIVariableGroup::Element);
  }
};
