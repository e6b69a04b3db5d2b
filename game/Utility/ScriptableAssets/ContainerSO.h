#pragma once
// In-memory lists shared through an asset. Restoring copies the defaults over the front
// of the list and never resizes it; a list shorter than its defaults takes only as many.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/Utility/ScriptableAssets/IVariable.h"

template <class T>
class ContainerSO : public engine::Asset, public IVariable<std::vector<T>> {
 public:
  std::vector<T>& VariableCustom() override { return container; }
  void SetVariableCustom(std::vector<T> value) override { container = std::move(value); }
  void ReturnDefault() {
    const size_t n = std::min(container.size(), defaultContainer.size());
    for (size_t i = 0; i < n; ++i) container[i] = defaultContainer[i];
  }
  void OnEnable() override { ReturnDefault(); }

  std::string description;
  std::vector<T> container;
  std::vector<T> defaultContainer;
};

class IntContainerSO : public ContainerSO<int> {
 public:
  static void Register(engine::Registry& r);
};

class BoolContainerSO : public ContainerSO<bool> {
 public:
  static void Register(engine::Registry& r);
};
