#pragma once
// A one-dimensional scrolling list over a recycling scroller: one item of a data
// container per cell, all cells widthItem long. After a reload it jumps to
// startDataIndex and, at the end of that frame, tells the item there it is selected.

#include <vector>

#include "engine/core/Payload.h"
#include "engine/core/Routine.h"
#include "game/ScrollLists/EnhancedScrollerList.h"
#include "game/ScrollLists/UIScrollItem.h"

class EnhancedScrollerSimple : public EnhancedScrollerList {
 public:
  static void Register(engine::Registry& r);

  // Takes the container's items; the scroller shows them after the next reload.
  void NewList(IEnhancedScrollerDataContainer* scrollerDataContainer) override;
  void In_EnhancedScrollerSimple_ReloadData();
  // Centres the cell of a data index at once.
  void JumpToDataIndex(int jumpIndex);

  float GetCellViewSize(engine::EnhancedScroller& scroller, int dataIndex) override;
  engine::EnhancedScrollerCellView* GetCellView(engine::EnhancedScroller& scroller, int dataIndex,
                                                int cellIndex) override;

  const std::vector<engine::Payload>& smallList() const { return _smallList; }

  float widthItem = 200.0f;
  engine::Ref<UIScrollItem> scrollItemPrefab;

 protected:
  void Reload() override { In_EnhancedScrollerSimple_ReloadData(); }

 private:
  engine::Routine SelectAtEndOfFrame(int dataIndex);
};
