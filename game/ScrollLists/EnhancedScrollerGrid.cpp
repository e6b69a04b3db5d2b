#include "game/ScrollLists/EnhancedScrollerGrid.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "game/Utility/Logger/ColorLogger.h"
#include "game/Utility/Logger/GameLogger.h"

void EnhancedScrollerGrid::Register(engine::Registry& r) {
  r.Add<EnhancedScrollerGrid, engine::Component>("EnhancedScrollerGrid")
      .Field("isCreateScrollStartMethod", &EnhancedScrollerGrid::isCreateScrollStartMethod)
      .Field("numberOfCellsPerRow", &EnhancedScrollerGrid::numberOfCellsPerRow)
      .Field("startDataIndex", &EnhancedScrollerGrid::startDataIndex)
      .Field("heightItem", &EnhancedScrollerGrid::heightItem)
      .Field("gridItemPrefab", &EnhancedScrollerGrid::gridItemPrefab)
      .Field("enhancedScroller", &EnhancedScrollerGrid::enhancedScroller)
      .Field("enhancedScrollerDataContainer", &EnhancedScrollerGrid::enhancedScrollerDataContainer)
      .Field("onReloadStartDataIndexEvent", &EnhancedScrollerGrid::onReloadStartDataIndexEvent)
      .Method("OnNewScroller", &EnhancedScrollerGrid::OnNewScroller)
      .Method("OnReloadData", &EnhancedScrollerGrid::OnReloadData)
      .Method("OnJumpToDataIndex", &EnhancedScrollerGrid::OnJumpToDataIndex)
      .Method("In_EnhancedScrollerSimple_ClearActive", &EnhancedScrollerGrid::In_EnhancedScrollerSimple_ClearActive);
}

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

void EnhancedScrollerGrid::Start() {
  if (enhancedScroller) enhancedScroller->SetDelegate(this);
  if (isCreateScrollStartMethod) {
    NewList(enhancedScrollerDataContainer.Get());
    OnReloadData();
  }
}

void EnhancedScrollerGrid::Cut(IEnhancedScrollerDataContainer* container) {
  _smallList.clear();
  if (!container) {
    _gridData.clear();
    GameLogger::LogColor("scrollDataContainerSO Null ", ColorLogger::Rede60000(), gameObject()->name());
    return;
  }
  _gridData = CutIntoRows(container->EnhancedScrollerDataContainer(), numberOfCellsPerRow);
  _smallList.resize(_gridData.size());
}

void EnhancedScrollerGrid::NewList(IEnhancedScrollerDataContainer* container) {
  enhancedScrollerDataContainer =
      engine::InterfaceRef<IEnhancedScrollerDataContainer>(dynamic_cast<engine::Object*>(container));
  Cut(container);
}

void EnhancedScrollerGrid::OnNewScroller() {
  Cut(enhancedScrollerDataContainer.Get());
  OnReloadData();
}

void EnhancedScrollerGrid::OnReloadData() {
  if (enhancedScroller) {
    enhancedScroller->ReloadData(0);
    enhancedScroller->JumpToDataIndex(startDataIndex, 0, 0);
  }
  onReloadStartDataIndexEvent.Invoke(startDataIndex);
}

void EnhancedScrollerGrid::OnJumpToDataIndex(int jumpIndex) {
  if (!enhancedScroller || numberOfCellsPerRow <= 0) return;
  enhancedScroller->JumpToDataIndex(jumpIndex / numberOfCellsPerRow, 0.5f, 0.5f);
}

void EnhancedScrollerGrid::In_EnhancedScrollerSimple_ClearActive() {
  if (enhancedScroller) enhancedScroller->ClearActive();
}

int EnhancedScrollerGrid::GetNumberOfCells(engine::EnhancedScroller&) { return static_cast<int>(_smallList.size()); }

float EnhancedScrollerGrid::GetCellViewSize(engine::EnhancedScroller&, int) { return heightItem; }

engine::EnhancedScrollerCellView* EnhancedScrollerGrid::GetCellView(engine::EnhancedScroller& scroller, int dataIndex,
                                                                    int) {
  auto* row = dynamic_cast<UIScrollGridItem*>(scroller.GetCellView(gridItemPrefab.Get()));
  if (!row) return nullptr;
  row->cellIndex = dataIndex;
  if (dataIndex >= 0 && static_cast<size_t>(dataIndex) < _gridData.size())
    row->Setup(_gridData[static_cast<size_t>(dataIndex)], numberOfCellsPerRow);
  return row;
}
