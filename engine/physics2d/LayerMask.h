#pragma once
// A set of physics layers (0..31). Authored as a bit mask number (`5` is layers 0 and 2)
// or as a list of layer numbers (`{"layers": [0, 2]}`).

#include <cstdint>

#include "engine/json/Json.h"
#include "engine/reflect/ReadContext.h"

namespace engine {

struct LayerMask {
  static constexpr int kLayerCount = 32;

  uint32_t value = 0;

  static LayerMask Everything() { return {0xFFFFFFFFu}; }
  static LayerMask Of(int layer) { return {layer >= 0 && layer < kLayerCount ? 1u << layer : 0u}; }
  bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (value >> layer) & 1u; }

  static void ReadJson(LayerMask& out, const Json& j, ReadContext& ctx);
  void CloneFrom(const LayerMask& src, CloneContext&) { value = src.value; }
};

}  // namespace engine
