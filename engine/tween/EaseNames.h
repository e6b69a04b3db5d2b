#pragma once
// Lets authored data name an ease ("OutBack") as well as give its number.

#include "engine/reflect/Codec.h"
#include "engine/tween/Ease.h"

namespace engine {

template <>
struct EnumLookup<Ease> {
  static constexpr bool defined = true;
  static bool FromName(std::string_view name, Ease& out) { return EaseFromName(name, out); }
  static bool IsValue(long long n) { return n >= 0 && n < EaseCount(); }
};

}  // namespace engine
