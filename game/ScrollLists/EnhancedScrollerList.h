#pragma once
// What the scrolling lists share: each feeds one recycling scroller with the items of a
// data container, and a reload rebuilds the cells, jumps to startDataIndex and tells the
// callback list that index. The lists differ in what a cell holds and how long it is.

#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Payload.h"
#include "engine/reflect/InterfaceRef.h"
#include "engine/ui/EnhancedScroller.h"
#include "engine/ui/IEnhancedScrollerDelegate.h"
#include "game/ScrollLists/IEnhancedScrollerNewList.h"
#include "game/Utility/ScrollerData/IEnhancedScrollerDataContainer.h"

class EnhancedScrollerList : public engine::Component,
                             public engine::IEnhancedScrollerDelegate,
                             public IEnhancedScrollerNewList {
 public:
  static void Register(engine::Registry& r);

  // Feeds the scroller; with isCreateScrollStartMethod also takes the authored container
  // and reloads.
  void Start() override;
  void In_EnhancedScrollerSimple_ClearActive();

  // One cell per entry of the cell list.
  int GetNumberOfCells(engine::EnhancedScroller& scroller) override;

  bool isCreateScrollStartMethod = false;
  int startDataIndex = 0;
  engine::Ref<engine::EnhancedScroller> enhancedScroller;
  engine::InterfaceRef<IEnhancedScrollerDataContainer> enhancedScrollerDataContainer;
  engine::CallbackList<int> onReloadStartDataIndexEvent;

 protected:
  // The reload Start runs.
  virtual void Reload() = 0;
  // Keeps `container` as the list's source.
  void TakeContainer(IEnhancedScrollerDataContainer* container);
  // The container's items; null, and logged, without a container.
  const std::vector<engine::Payload>* ItemsOf(IEnhancedScrollerDataContainer* container) const;
  // Rebuilds the cells and shows startDataIndex at the start of the view.
  void ReloadScroller();

  std::vector<engine::Payload> _smallList;  // one entry per cell
};
