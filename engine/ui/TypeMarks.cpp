/*
 * Tests a component once against the UI classes and pointer interfaces, one dynamic_cast each, and
 * stores the answers as bits on the component, where Of finds them next time.
 */
#include "engine/ui/TypeMarks.h"

#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/input/IScrollHandler.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

std::uint32_t TypeMarks::WorkOut(const Component& c) {
  // The null pointer passed in only tells the lambda which T to test for and is never read.
  const auto is = [&c]<class T>(T*) { return dynamic_cast<const T*>(&c) != nullptr; };
  // Starting from kKnown keeps the result nonzero even when nothing matches, since Of takes 0 as
  // not worked out yet.
  std::uint32_t marks = kKnown;
  if (is(static_cast<Graphic*>(nullptr))) marks |= kGraphic;
  if (is(static_cast<CanvasGroup*>(nullptr))) marks |= kCanvasGroup;
  if (is(static_cast<IPointerDownHandler*>(nullptr))) marks |= kPointerDown;
  if (is(static_cast<IPointerUpHandler*>(nullptr))) marks |= kPointerUp;
  if (is(static_cast<IPointerClickHandler*>(nullptr))) marks |= kPointerClick;
  if (is(static_cast<IBeginDragHandler*>(nullptr))) marks |= kBeginDrag;
  if (is(static_cast<IDragHandler*>(nullptr))) marks |= kDrag;
  if (is(static_cast<IEndDragHandler*>(nullptr))) marks |= kEndDrag;
  if (is(static_cast<IScrollHandler*>(nullptr))) marks |= kScroll;
  if (is(static_cast<RectMask2D*>(nullptr))) marks |= kRectMask2D;
  c.SetTypeMarks(marks);
  return marks;
}

}  // namespace engine
