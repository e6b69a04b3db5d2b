/*
 * Copies a container's items and serves them to the scroller, which asks for a view one data index
 * at a time. NewList just swaps the copy, so a reload has to follow it. The reload runs the
 * scroller first, then queues the selection of the start item and raises the start-index event.
 */
#include "game/ScrollLists/EnhancedScrollerSimple.h"

#include "engine/reflect/Registry.h"

void EnhancedScrollerSimple::Register(engine::Registry& r) {
  r.Add<EnhancedScrollerSimple, EnhancedScrollerList>("EnhancedScrollerSimple")
      .Field("widthItem", &EnhancedScrollerSimple::widthItem)
      .Field("scrollItemPrefab", &EnhancedScrollerSimple::scrollItemPrefab)
      .Method("In_EnhancedScrollerSimple_ReloadData", &EnhancedScrollerSimple::In_EnhancedScrollerSimple_ReloadData)
      .Method("JumpToDataIndex", &EnhancedScrollerSimple::JumpToDataIndex);
}

// A container for which ItemsOf yields null empties the list instead of leaving the former items
// in place.
void EnhancedScrollerSimple::NewList(IEnhancedScrollerDataContainer* container) {
  TakeContainer(container);
  const std::vector<engine::Payload>* items = ItemsOf(container);
  _smallList = items ? *items : std::vector<engine::Payload>();
}

void EnhancedScrollerSimple::In_EnhancedScrollerSimple_ReloadData() {
  ReloadScroller();
  StartRoutine(SelectAtEndOfFrame(startDataIndex));
  // Listeners hear the start index before the item itself is told, because the routine waits for
  // the end of the frame.
  onReloadStartDataIndexEvent.Invoke(startDataIndex);
}

engine::Routine EnhancedScrollerSimple::SelectAtEndOfFrame(int dataIndex) {
  co_await engine::WaitForEndOfFrame{};
  engine::EnhancedScroller* scroller = enhancedScroller.Get();
  if (!scroller) co_return;
  // The index may have no view at the moment, or one of another type; the cast then gives null and
  // nothing is selected.
  auto* item = dynamic_cast<UIScrollItem*>(scroller->GetCellViewAtDataIndex(dataIndex));
  if (item && item->dataIndex == dataIndex) item->CellViewSelected();
}

void EnhancedScrollerSimple::JumpToDataIndex(int jumpIndex) {
  if (enhancedScroller) enhancedScroller->JumpToDataIndex(jumpIndex, 0.5f, 0.5f);
}

float EnhancedScrollerSimple::GetCellViewSize(engine::EnhancedScroller&, int) { return widthItem; }

engine::EnhancedScrollerCellView* EnhancedScrollerSimple::GetCellView(engine::EnhancedScroller& scroller, int dataIndex,
                                                                      int cellIndex) {
  auto* item = dynamic_cast<UIScrollItem*>(scroller.GetCellView(scrollItemPrefab.Get()));
  if (!item) return nullptr;
  // Both indices are written before Setup so that an item can read its own place while it fills
  // itself.
  item->dataIndex = dataIndex;
  item->cellIndex = cellIndex;
  if (dataIndex >= 0 && static_cast<size_t>(dataIndex) < _smallList.size())
    item->Setup(_smallList[static_cast<size_t>(dataIndex)]);
  return item;
}
