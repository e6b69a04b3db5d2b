/*
 * Holds the steps shared by lists that feed a scroller. Start makes the list the scroller's
 * delegate and, if asked, runs the derived class's NewList and Reload. NewList must fill
 * _smallList before a reload, because its size is the cell count given to the scroller.
 */
#include "game/ScrollLists/EnhancedScrollerList.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "game/Utility/Logger/ColorLogger.h"
#include "game/Utility/Logger/GameLogger.h"

void EnhancedScrollerList::Register(engine::Registry& r) {
  r.Add<EnhancedScrollerList, engine::Component>("EnhancedScrollerList")
      .Field("isCreateScrollStartMethod", &EnhancedScrollerList::isCreateScrollStartMethod)
      .Field("startDataIndex", &EnhancedScrollerList::startDataIndex)
      .Field("enhancedScroller", &EnhancedScrollerList::enhancedScroller)
      .Field("enhancedScrollerDataContainer", &EnhancedScrollerList::enhancedScrollerDataContainer)
      .Field("onReloadStartDataIndexEvent", &EnhancedScrollerList::onReloadStartDataIndexEvent)
      .Method("In_EnhancedScrollerSimple_ClearActive", &EnhancedScrollerList::In_EnhancedScrollerSimple_ClearActive);
}

void EnhancedScrollerList::Start() {
  // Set before any reload, since the scroller gets its cell count and cells from the delegate.
  if (enhancedScroller) enhancedScroller->SetDelegate(this);
  if (isCreateScrollStartMethod) {
    NewList(enhancedScrollerDataContainer.Get());
    Reload();
  }
}

void EnhancedScrollerList::In_EnhancedScrollerSimple_ClearActive() {
  if (enhancedScroller) enhancedScroller->ClearActive();
}

int EnhancedScrollerList::GetNumberOfCells(engine::EnhancedScroller&) { return static_cast<int>(_smallList.size()); }

// The cast crosses from the interface to engine::Object, so a container that is not an engine
// object becomes null here.
void EnhancedScrollerList::TakeContainer(IEnhancedScrollerDataContainer* container) {
  enhancedScrollerDataContainer =
      engine::InterfaceRef<IEnhancedScrollerDataContainer>(dynamic_cast<engine::Object*>(container));
}

// The pointer refers to the container's own vector, so it must not be kept beyond the container's
// life.
const std::vector<engine::Payload>* EnhancedScrollerList::ItemsOf(IEnhancedScrollerDataContainer* container) const {
  if (container) return &container->EnhancedScrollerDataContainer();
  GameLogger::LogColor("scrollDataContainerSO Null ", ColorLogger::Rede60000(), gameObject()->name());
  return nullptr;
}

void EnhancedScrollerList::ReloadScroller() {
  if (!enhancedScroller) return;
  enhancedScroller->ReloadData(0);
  // The jump follows the rebuild so that startDataIndex is looked up among the new cells.
  enhancedScroller->JumpToDataIndex(startDataIndex, 0, 0);
}
