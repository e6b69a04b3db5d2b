/*
 * Fills a list cell with a level's picture and caption and turns a tap into a change of level.
 * OnEnable attaches the tap handler; the tap itself or OnDisable takes it off again, so each
 * enable allows one selection by tap.
 */
#include "game/Game/ListItems/LevelItem.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Events/GameEventSO.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"

void LevelItem::Register(engine::Registry& r) {
  r.Add<LevelItem, UIScrollItem>("LevelItem")
      .Field("_onReplayLevelEvent", &LevelItem::_onReplayLevelEvent)
      .Field("_curLevelIndex", &LevelItem::_curLevelIndex)
      .Field("_avatar", &LevelItem::_avatar)
      .Field("_infoText", &LevelItem::_infoText)
      .Method("OnLevelSelected", &LevelItem::OnLevelSelected);
}

engine::Button* LevelItem::GetButton() {
  if (!_button) _button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
  return _button.Get();
}

void LevelItem::OnEnable() {
  if (engine::Button* b = GetButton()) b->onClick().AddListener([this] { OnLevelSelected(); });
}

void LevelItem::OnDisable() {
  if (engine::Button* b = GetButton()) b->onClick().RemoveAllListeners();
}

void LevelItem::Setup(const engine::Payload& data) {
  // A payload of another type keeps the earlier picture, while the caption is still rebuilt from
  // cellIndex.
  if (const SpriteData* d = data.As<SpriteData>()) _itemData = *d;
  if (_avatar) _avatar->SetSprite(_itemData.image.Get());
  _sb.clear();
  _sb += "Level ";
  _sb += std::to_string(cellIndex + 1);
  if (_infoText) _infoText->SetText(_sb);
}

void LevelItem::OnLevelSelected() {
  // Comes first, so a second tap cannot save and raise again while the popups are closing.
  if (engine::Button* b = GetButton()) b->onClick().RemoveAllListeners();
  // Saved before the raise, so listeners that read the current level index find the tapped level.
  if (_curLevelIndex) _curLevelIndex->Save(cellIndex);
  if (_onReplayLevelEvent) _onReplayLevelEvent->Raise(engine::Payload(this));
  if (auto* popups = ZK_Popup::ZKPopupContainer::InstanceOrNull()) popups->HideAllPopups();
}
