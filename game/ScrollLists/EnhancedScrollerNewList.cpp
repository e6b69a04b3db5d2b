/*
 * Connects a data container to a list through their interfaces, so either can be swapped without
 * this component knowing the concrete class. The container is authored or set by code, and reaches
 * the list only when In_EnhancedScrollerSetNewList_Set runs.
 */
#include "game/ScrollLists/EnhancedScrollerNewList.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "game/Utility/Logger/ColorLogger.h"
#include "game/Utility/Logger/GameLogger.h"

void EnhancedScrollerNewList::Register(engine::Registry& r) {
  r.Add<EnhancedScrollerNewList, engine::Component>("EnhancedScrollerNewList")
      .Field("scrollDataContainer", &EnhancedScrollerNewList::scrollDataContainer)
      .Field("enhancedScrollerNewList", &EnhancedScrollerNewList::enhancedScrollerNewList)
      .Method("In_EnhancedScrollerSetNewList_Set", &EnhancedScrollerNewList::In_EnhancedScrollerSetNewList_Set);
}

// The list is checked first, so only one missing reference is logged per call. Without a container
// the list is not called and keeps its current items.
void EnhancedScrollerNewList::In_EnhancedScrollerSetNewList_Set() {
  IEnhancedScrollerNewList* list = enhancedScrollerNewList.Get();
  if (!list) {
    GameLogger::LogColor("enhancedScrollerNewList Null : ", ColorLogger::Rede63900(), gameObject()->name());
    return;
  }
  IEnhancedScrollerDataContainer* container = scrollDataContainer.Get();
  if (!container) {
    GameLogger::LogColor("scrollDataContainer Null : ", ColorLogger::Rede63900(), gameObject()->name());
    return;
  }
  list->NewList(container);
}

// Replaces the stored source only.
void EnhancedScrollerNewList::SetScrollDataContainer(IEnhancedScrollerDataContainer* scrollContainer) {
  scrollDataContainer =
      engine::InterfaceRef<IEnhancedScrollerDataContainer>(dynamic_cast<engine::Object*>(scrollContainer));
}
