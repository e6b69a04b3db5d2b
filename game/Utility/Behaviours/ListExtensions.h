#pragma once
// An in-place Fisher-Yates shuffle on the engine's shared random generator.

#include <utility>
#include <vector>

#include "engine/core/Random.h"

class ListExtensions {
 public:
  template <class T>
  static void Shuffle(std::vector<T>& list, engine::Random& random) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
      const int j = random.Range(i, n);
      if (j == i) continue;  // the element stays where it is
      T value = std::move(list[static_cast<size_t>(i)]);
      list[static_cast<size_t>(i)] = std::move(list[static_cast<size_t>(j)]);
      list[static_cast<size_t>(j)] = std::move(value);
    }
  }
};
