/*
 * Fills one recycled row from a slice of the data. Slots are created on the first Setup that finds
 * the list empty, then each later Setup hides them all and switches on those that have data.
 */
#include "game/ScrollLists/UIScrollGridItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

void UIScrollGridItem::Register(engine::Registry& r) {
  r.Add<UIScrollGridItem, engine::EnhancedScrollerCellView>("UIScrollGridItem")
      .Field("scrollItemPrefab", &UIScrollGridItem::scrollItemPrefab)
      .Field("numberOfCellsPerRow", &UIScrollGridItem::numberOfCellsPerRow)
      .Field("listScrollItems", &UIScrollGridItem::listScrollItems);
}

void UIScrollGridItem::Setup(const std::vector<engine::Payload>& listData, int perRow) {
  numberOfCellsPerRow = perRow;
  // Authored slots, or those from an earlier call, are kept, so a later change of perRow does not
  // resize the pool.
  if (listScrollItems.empty() && scrollItemPrefab) {
    for (int slot = 0; slot < numberOfCellsPerRow; ++slot) {
      engine::GameObject* element = world().CreateGameObject("Element", transform(), true);
      element->transform()->SetLocalScale({1, 1, 1});
      if (UIScrollItem* item = world().Instantiate(scrollItemPrefab.Get(), element->transform()))
        listScrollItems.emplace_back(item);
    }
  }
  // Hiding first clears what the previous row left behind when the new one is shorter.
  for (const auto& ref : listScrollItems)
    if (UIScrollItem* item = ref.Get()) item->gameObject()->SetActive(false);
  const int pool = static_cast<int>(listScrollItems.size());
  // A pool smaller than the row shows what it can hold.
  const size_t shown = std::min(listData.size(), listScrollItems.size());
  for (size_t i = 0; i < shown; ++i) {
    UIScrollItem* item = listScrollItems[i].Get();
    if (!item) continue;
    // With a pool of 3, slot 1 of row 2 gets 2 * 3 + 1 = 7.
    item->cellIndex = cellIndex * pool + static_cast<int>(i);
    item->dataIndex = item->cellIndex;
    item->Setup(listData[i]);
    item->gameObject()->SetActive(true);
  }
}
