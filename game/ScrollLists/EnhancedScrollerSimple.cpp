#include "game/ScrollLists/EnhancedScrollerSimple.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "game/Utility/Logger/ColorLogger.h"
#include "game/Utility/Logger/GameLogger.h"

void EnhancedScrollerSimple::Register(engine::Registry& r) {
  r.Add<EnhancedScrollerSimple, engine::Component>("EnhancedScrollerSimple")
      .Field("isCreateScrollStartMethod", &EnhancedScrollerSimple::isCreateScrollStartMethod)
      .Field("startDataIndex", &EnhancedScrollerSimple::startDataIndex)
      .Field("widthItem", &EnhancedScrollerSimple::widthItem)
      .Field("scrollItemPrefab", &EnhancedScrollerSimple::scrollItemPrefab)
      .Field("enhancedScroller", &EnhancedScrollerSimple::enhancedScroller)
      .Field("enhancedScrollerDataContainer", &EnhancedScrollerSimple::enhancedScrollerDataContainer)
      .Field("onReloadStartDataIndexEvent", &EnhancedScrollerSimple::onReloadStartDataIndexEvent)
      .Method("In_EnhancedScrollerSimple_ReloadData", &EnhancedScrollerSimple::In_EnhancedScrollerSimple_ReloadData)
      .Method("JumpToDataIndex", &EnhancedScrollerSimple::JumpToDataIndex)
      .Method("In_EnhancedScrollerSimple_ClearActive", &EnhancedScrollerSimple::In_EnhancedScrollerSimple_ClearActive);
}

void EnhancedScrollerSimple::Start() {
  if (enhancedScroller) enhancedScroller->SetDelegate(this);
  if (isCreateScrollStartMethod) {
    NewList(enhancedScrollerDataContainer.Get());
    In_EnhancedScrollerSimple_ReloadData();
  }
}

void EnhancedScrollerSimple::NewList(IEnhancedScrollerDataContainer* container) {
  enhancedScrollerDataContainer =
      engine::InterfaceRef<IEnhancedScrollerDataContainer>(dynamic_cast<engine::Object*>(container));
  _smallList.clear();
  if (!container) {
    GameLogger::LogColor("scrollDataContainerSO Null ", ColorLogger::Rede60000(), gameObject()->name());
    return;
  }
  const std::vector<engine::Payload>& items = container->EnhancedScrollerDataContainer();
  _smallList.insert(_smallList.end(), items.begin(), items.end());
}

void EnhancedScrollerSimple::In_EnhancedScrollerSimple_ReloadData() {
  if (enhancedScroller) {
    enhancedScroller->ReloadData(0);
    enhancedScroller->JumpToDataIndex(startDataIndex, 0, 0);
  }
  StartRoutine(SelectAtEndOfFrame(startDataIndex));
  onReloadStartDataIndexEvent.Invoke(startDataIndex);
}

engine::Routine EnhancedScrollerSimple::SelectAtEndOfFrame(int dataIndex) {
  co_await engine::WaitForEndOfFrame{};
  engine::EnhancedScroller* scroller = enhancedScroller.Get();
  if (!scroller) co_return;
  auto* item = dynamic_cast<UIScrollItem*>(scroller->GetCellViewAtDataIndex(dataIndex));
  if (item && item->dataIndex == dataIndex) item->CellViewSelected();
}

void EnhancedScrollerSimple::JumpToDataIndex(int jumpIndex) {
  if (enhancedScroller) enhancedScroller->JumpToDataIndex(jumpIndex, 0.5f, 0.5f);
}

void EnhancedScrollerSimple::In_EnhancedScrollerSimple_ClearActive() {
  if (enhancedScroller) enhancedScroller->ClearActive();
}

int EnhancedScrollerSimple::GetNumberOfCells(engine::EnhancedScroller&) { return static_cast<int>(_smallList.size()); }

float EnhancedScrollerSimple::GetCellViewSize(engine::EnhancedScroller&, int) { return widthItem; }

engine::EnhancedScrollerCellView* EnhancedScrollerSimple::GetCellView(engine::EnhancedScroller& scroller, int dataIndex,
                                                                      int cellIndex) {
  auto* item = dynamic_cast<UIScrollItem*>(scroller.GetCellView(scrollItemPrefab.Get()));
  if (!item) return nullptr;
  item->dataIndex = dataIndex;
  item->cellIndex = cellIndex;
  if (dataIndex >= 0 && static_cast<size_t>(dataIndex) < _smallList.size())
    item->Setup(_smallList[static_cast<size_t>(dataIndex)]);
  return item;
}
