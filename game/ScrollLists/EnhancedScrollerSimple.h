#pragma once
// A one-dimensional scrolling list over a recycling scroller: one item of a data
// container per cell, all cells widthItem long. After a reload it jumps to
// startDataIndex and, at the end of that frame, tells the item there it is selected.

#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Payload.h"
#include "engine/core/Routine.h"
#include "engine/reflect/InterfaceRef.h"
#include "engine/ui/EnhancedScroller.h"
#include "engine/ui/IEnhancedScrollerDelegate.h"
#include "game/ScrollLists/IEnhancedScrollerNewList.h"
#include "game/ScrollLists/UIScrollItem.h"
#include "game/Utility/ScrollerData/IEnhancedScrollerDataContainer.h"

class EnhancedScrollerSimple : public engine::Component,
                               public engine::IEnhancedScrollerDelegate,
                               public IEnhancedScrollerNewList {
 public:
  static void Register(engine::Registry& r);

  void Start() override;

  // Takes the container's items; the scroller shows them after the next reload.
  void NewList(IEnhancedScrollerDataContainer* scrollerDataContainer) override;
  void In_EnhancedScrollerSimple_ReloadData();
  // Centres the cell of a data index at once.
  void JumpToDataIndex(int jumpIndex);
  void In_EnhancedScrollerSimple_ClearActive();

  int GetNumberOfCells(engine::EnhancedScroller& scroller) override;
  float GetCellViewSize(engine::EnhancedScroller& scroller, int dataIndex) override;
  engine::EnhancedScrollerCellView* GetCellView(engine::EnhancedScroller& scroller, int dataIndex,
                                                int cellIndex) override;

  const std::vector<engine::Payload>& smallList() const { return _smallList; }

  bool isCreateScrollStartMethod = false;
  int startDataIndex = 0;
  float widthItem = 200.0f;
  engine::Ref<UIScrollItem> scrollItemPrefab;
  engine::Ref<engine::EnhancedScroller> enhancedScroller;
  engine::InterfaceRef<IEnhancedScrollerDataContainer> enhancedScrollerDataContainer;
  engine::CallbackList<int> onReloadStartDataIndexEvent;

 private:
  engine::Routine SelectAtEndOfFrame(int dataIndex);

  std::vector<engine::Payload> _smallList;
};
