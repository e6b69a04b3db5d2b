#pragma once
// The base of every item view a scrolling list (or a row of a grid list) fills.

#include "engine/core/Payload.h"
#include "engine/ui/EnhancedScrollerCellView.h"

class UIScrollItem : public engine::EnhancedScrollerCellView {
 public:
  static void Register(engine::Registry& r);
  // Fill the view from one data item.
  virtual void Setup(const engine::Payload& data) = 0;
  // The list chose this item (its start index after a reload).
  virtual void CellViewSelected() {}
};
