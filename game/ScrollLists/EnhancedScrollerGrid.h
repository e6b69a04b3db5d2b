#pragma once
// A grid list over a recycling scroller: the flat items of a data container cut into rows
// of numberOfCellsPerRow, one row per cell, every row heightItem long.

#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Payload.h"
#include "engine/reflect/InterfaceRef.h"
#include "engine/ui/EnhancedScroller.h"
#include "engine/ui/IEnhancedScrollerDelegate.h"
#include "game/ScrollLists/IEnhancedScrollerNewList.h"
#include "game/ScrollLists/UIScrollGridItem.h"
#include "game/Utility/ScrollerData/IEnhancedScrollerDataContainer.h"

class EnhancedScrollerGrid : public engine::Component,
                             public engine::IEnhancedScrollerDelegate,
                             public IEnhancedScrollerNewList {
 public:
  static void Register(engine::Registry& r);

  // Rows of `perRow` items in order; the last may be partial. None for no items or a
  // row length of 0 or less.
  static std::vector<std::vector<engine::Payload>> CutIntoRows(const std::vector<engine::Payload>& items, int perRow);

  void Start() override;

  void NewList(IEnhancedScrollerDataContainer* scrollerDataContainer) override;
  void OnNewScroller();
  // Reloads, jumps to row startDataIndex and tells the callback list that index.
  void OnReloadData();
  // Centres the row holding item jumpIndex at once.
  void OnJumpToDataIndex(int jumpIndex);
  void In_EnhancedScrollerSimple_ClearActive();

  int GetNumberOfCells(engine::EnhancedScroller& scroller) override;
  float GetCellViewSize(engine::EnhancedScroller& scroller, int dataIndex) override;
  engine::EnhancedScrollerCellView* GetCellView(engine::EnhancedScroller& scroller, int dataIndex,
                                                int cellIndex) override;

  const std::vector<std::vector<engine::Payload>>& gridData() const { return _gridData; }

  bool isCreateScrollStartMethod = false;
  int numberOfCellsPerRow = 3;
  int startDataIndex = 0;
  float heightItem = 200.0f;
  engine::Ref<UIScrollGridItem> gridItemPrefab;
  engine::Ref<engine::EnhancedScroller> enhancedScroller;
  engine::InterfaceRef<IEnhancedScrollerDataContainer> enhancedScrollerDataContainer;
  engine::CallbackList<int> onReloadStartDataIndexEvent;

 private:
  void Cut(IEnhancedScrollerDataContainer* container);

  std::vector<engine::Payload> _smallList;  // one entry per row; only the count is read
  std::vector<std::vector<engine::Payload>> _gridData;
};
