/*
 * Shows a flat list of items as a grid by treating each row as one scroller cell. Cut splits the
 * container's items into _gridData and sizes the inherited _smallList to match, so the base class
 * reports the number of rows. The scroller then asks for cells by row, and GetCellView fills one
 * from _gridData. NewList only prepares the rows; a reload must follow before the scroller
 * rebuilds its cells.
 */
#include "game/ScrollLists/EnhancedScrollerGrid.h"

#include <cmath>

#include "engine/reflect/Registry.h"

void EnhancedScrollerGrid::Register(engine::Registry& r) {
  r.Add<EnhancedScrollerGrid, EnhancedScrollerList>("EnhancedScrollerGrid")
      .Field("numberOfCellsPerRow", &EnhancedScrollerGrid::numberOfCellsPerRow, engine::AtMost(kMaxCellsPerRow))
      .Field("heightItem", &EnhancedScrollerGrid::heightItem)
      .Field("gridItemPrefab", &EnhancedScrollerGrid::gridItemPrefab)
      .Method("OnNewScroller", &EnhancedScrollerGrid::OnNewScroller)
      .Method("OnReloadData", &EnhancedScrollerGrid::OnReloadData)
      .Method("OnJumpToDataIndex", &EnhancedScrollerGrid::OnJumpToDataIndex);
}

// Seven items at 3 per row give ceil(2.33) = 3 rows of 3, 3 and 1; the early return ends the
// partial row. The finite test must come before the conversion to int, which is undefined for
// infinity.
std::vector<std::vector<engine::Payload>> EnhancedScrollerGrid::CutIntoRows(const std::vector<engine::Payload>& items,
                                                                            int perRow) {
  std::vector<std::vector<engine::Payload>> rows;
  const int n = static_cast<int>(items.size());
  const float count = std::ceil(static_cast<float>(n) / static_cast<float>(perRow));
  // A row length of 0 makes the count infinite (or not a number with no items).
  if (!std::isfinite(count) || static_cast<int>(count) <= 0) return rows;
  rows.reserve(static_cast<size_t>(count));
  for (int r = 0; r < static_cast<int>(count); ++r) {
    rows.emplace_back();
    for (int i = 0; i < perRow; ++i) {
      const int index = r * perRow + i;
      if (index >= n) return rows;
      rows.back().push_back(items[static_cast<size_t>(index)]);
    }
  }
  return rows;
}

void EnhancedScrollerGrid::Cut(IEnhancedScrollerDataContainer* container) {
  const std::vector<engine::Payload>* items = ItemsOf(container);
  _gridData = items ? CutIntoRows(*items, numberOfCellsPerRow) : std::vector<std::vector<engine::Payload>>();
  _smallList.assign(_gridData.size(), engine::Payload());
}

void EnhancedScrollerGrid::NewList(IEnhancedScrollerDataContainer* container) {
  TakeContainer(container);
  Cut(container);
}

// Run this after changing numberOfCellsPerRow: existing rows keep their old length, while jumps
// and Setup use the new one.
void EnhancedScrollerGrid::OnNewScroller() {
  Cut(enhancedScrollerDataContainer.Get());
  OnReloadData();
}

void EnhancedScrollerGrid::OnReloadData() {
  ReloadScroller();
  onReloadStartDataIndexEvent.Invoke(startDataIndex);
}

// Takes an item index, unlike startDataIndex, which counts rows. At 3 per row, item 7 is in row 2.
// The guard also prevents division by zero.
void EnhancedScrollerGrid::OnJumpToDataIndex(int jumpIndex) {
  if (!enhancedScroller || numberOfCellsPerRow <= 0) return;
  enhancedScroller->JumpToDataIndex(jumpIndex / numberOfCellsPerRow, 0.5f, 0.5f);
}

float EnhancedScrollerGrid::GetCellViewSize(engine::EnhancedScroller&, int) { return heightItem; }

engine::EnhancedScrollerCellView* EnhancedScrollerGrid::GetCellView(engine::EnhancedScroller& scroller, int dataIndex,
                                                                    int) {
  auto* row = dynamic_cast<UIScrollGridItem*>(scroller.GetCellView(gridItemPrefab.Get()));
  if (!row) return nullptr;
  row->cellIndex = dataIndex;
  // An index outside the rows still returns the cell, but without Setup.
  if (dataIndex >= 0 && static_cast<size_t>(dataIndex) < _gridData.size())
    row->Setup(_gridData[static_cast<size_t>(dataIndex)], numberOfCellsPerRow);
  return row;
}
