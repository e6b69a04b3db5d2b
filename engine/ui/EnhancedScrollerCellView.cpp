/*
 * Registers the identifier and the refresh method; the indices and active stay out, as the
 * scroller sets them while running.
 */
#include "engine/ui/EnhancedScrollerCellView.h"

#include "engine/reflect/Registry.h"

namespace engine {

void EnhancedScrollerCellView::Register(Registry& r) {
  r.Add<EnhancedScrollerCellView, Component>("EnhancedScrollerCellView")
      .Field("cellIdentifier", &EnhancedScrollerCellView::cellIdentifier_)
      .Method("RefreshCellView", &EnhancedScrollerCellView::RefreshCellView);
}

}  // namespace engine
