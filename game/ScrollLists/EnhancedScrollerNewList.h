#pragma once
// Hands a chosen data container to a list (which shows it after its next reload).

#include "engine/core/Component.h"
#include "engine/reflect/InterfaceRef.h"
#include "game/ScrollLists/IEnhancedScrollerNewList.h"
#include "game/Utility/ScrollerData/IEnhancedScrollerDataContainer.h"

class EnhancedScrollerNewList : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void In_EnhancedScrollerSetNewList_Set();
  void SetScrollDataContainer(IEnhancedScrollerDataContainer* scrollContainer);

  engine::InterfaceRef<IEnhancedScrollerDataContainer> scrollDataContainer;
  engine::InterfaceRef<IEnhancedScrollerNewList> enhancedScrollerNewList;
};
