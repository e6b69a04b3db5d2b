#pragma once
// A grid list over a recycling scroller: the flat items of a data container cut into rows
// of numberOfCellsPerRow, one row per cell, every row heightItem long.

#include <vector>

#include "engine/core/Payload.h"
#include "game/ScrollLists/EnhancedScrollerList.h"
#include "game/ScrollLists/UIScrollGridItem.h"

class EnhancedScrollerGrid : public EnhancedScrollerList {
 public:
  static void Register(engine::Registry& r);

  // Rows of `perRow` items in order; the last may be partial. None for no items or a
  // row length of 0 or less.
  static std::vector<std::vector<engine::Payload>> CutIntoRows(const std::vector<engine::Payload>& items, int perRow);

  void NewList(IEnhancedScrollerDataContainer* scrollerDataContainer) override;
  void OnNewScroller();
  // Reloads, jumps to row startDataIndex and tells the callback list that index.
  void OnReloadData();
  // Centres the row holding item jumpIndex at once.
  void OnJumpToDataIndex(int jumpIndex);

  float GetCellViewSize(engine::EnhancedScroller& scroller, int dataIndex) override;
  engine::EnhancedScrollerCellView* GetCellView(engine::EnhancedScroller& scroller, int dataIndex,
                                                int cellIndex) override;

  const std::vector<std::vector<engine::Payload>>& gridData() const { return _gridData; }

  // Every row makes this many cells.
  static constexpr int kMaxCellsPerRow = 32;
  int numberOfCellsPerRow = 3;
  float heightItem = 200.0f;
  engine::Ref<UIScrollGridItem> gridItemPrefab;

 protected:
  void Reload() override { OnReloadData(); }

 private:
  // The cell list holds one entry per row; only its count is read.
  void Cut(IEnhancedScrollerDataContainer* container);

  std::vector<std::vector<engine::Payload>> _gridData;
};
