#pragma once
// One row of a grid list: a pool of item views, one per slot, made on the first setup
// (or authored) and kept while the scroller recycles the row for other rows. A setup shows
// as many items as the row has and switches the other slots off.

#include <vector>

#include "engine/base/Object.h"
#include "engine/core/Payload.h"
#include "engine/ui/EnhancedScrollerCellView.h"
#include "game/ScrollLists/UIScrollItem.h"

class UIScrollGridItem : public engine::EnhancedScrollerCellView {
 public:
  static void Register(engine::Registry& r);

  // Shows one row. Each item's cell index is its place in the flat list (this row's cell
  // index times the pool size, plus its slot).
  void Setup(const std::vector<engine::Payload>& listData, int numberOfCellsPerRow);

  engine::Ref<UIScrollItem> scrollItemPrefab;
  int numberOfCellsPerRow = 3;
  std::vector<engine::Ref<UIScrollItem>> listScrollItems;
};
