/*
 * Reads a layer mask from either authored form; the result is built aside, so bad input reports an
 * error and leaves `out` as it was.
 */
#include "engine/physics2d/LayerMask.h"

#include <string>

#include "engine/reflect/Codec.h"

namespace engine {

void LayerMask::ReadJson(LayerMask& out, const Json& j, ReadContext& ctx) {
  if (j.is_number_integer()) {
    const long long v = j.get<long long>();
    if (v < 0 || v > 0xFFFFFFFFLL) return ctx.Error("a layer mask is a number from 0 to 4294967295");
    out.value = static_cast<uint32_t>(v);
    return;
  }
  if (j.is_object() && j.contains("layers") && j["layers"].is_array()) {
    uint32_t v = 0;
    const Json& layers = j["layers"];
    for (size_t i = 0; i < layers.size(); ++i) {
      const Json& l = layers[i];
      if (!l.is_number_integer() || l.get<long long>() < 0 || l.get<long long>() >= kLayerCount)
        return ctx.Error("a layer is a number from 0 to 31");
      // [0, 2] gives 1 | 4 = 5. A repeated layer sets the same bit again, and an empty list gives
      // 0, no layers.
      v |= 1u << l.get<int>();
    }
    out.value = v;
    return;
  }
  ctx.Error(std::string("expected a layer mask number or {\"layers\": [...]}, found ") + JsonKindName(j));
}

}  // namespace engine
