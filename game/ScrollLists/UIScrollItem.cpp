/*
 * Registers the item base under its cell-view parent, without fields.
 */
#include "game/ScrollLists/UIScrollItem.h"

#include "engine/reflect/Registry.h"

void UIScrollItem::Register(engine::Registry& r) {
  r.Add<UIScrollItem, engine::EnhancedScrollerCellView>("UIScrollItem");
}
