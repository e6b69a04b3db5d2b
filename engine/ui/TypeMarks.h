#pragma once
// What the event system asks of every component it passes on a pointer move: is it a
// graphic, a canvas group, a mask, a handler of this kind. Worked out once per component (its type
// never changes) and kept on it, so the raycast and the handler lookups cast nothing.

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class TypeMarks {
 public:
  enum : std::uint32_t {
    kKnown = 1u << 0,
    kGraphic = 1u << 1,
    kCanvasGroup = 1u << 2,
    kPointerDown = 1u << 3,
    kPointerUp = 1u << 4,
    kPointerClick = 1u << 5,
    kBeginDrag = 1u << 6,
    kDrag = 1u << 7,
    kEndDrag = 1u << 8,
    kScroll = 1u << 9,
    kRectMask2D = 1u << 10,
  };

  static std::uint32_t Of(const Component& c) {
    const std::uint32_t marks = c.typeMarks();
    return marks ? marks : WorkOut(c);
  }
  static bool Has(const Component& c, std::uint32_t mark) { return (Of(c) & mark) != 0; }

 private:
  static std::uint32_t WorkOut(const Component& c);
};

}  // namespace engine
