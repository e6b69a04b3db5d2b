#pragma once
// One level of the level-select grid: the level's picture and "Level N". A tap makes that
// level the current one, asks the game manager to play it and hides every popup; further
// taps do nothing until the item is shown again.

#include <string>

#include "engine/base/Object.h"
#include "game/ScrollLists/UIScrollItem.h"
#include "game/Utility/ScrollerData/SpriteData.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
namespace ZK_GameEvent {
class GameEventSO;
}
class IntSaveAndLoadSO;

class LevelItem : public UIScrollItem {
 public:
  static void Register(engine::Registry& r);

  void OnEnable() override;
  void OnDisable() override;
  // Takes a SpriteData; the caption counts from the item's cell index (0 is "Level 1").
  void Setup(const engine::Payload& data) override;
  void OnLevelSelected();
  engine::Button* GetButton();

  engine::Ref<ZK_GameEvent::GameEventSO> _onReplayLevelEvent;
  engine::Ref<IntSaveAndLoadSO> _curLevelIndex;
  engine::Ref<engine::Image> _avatar;
  engine::Ref<engine::Text> _infoText;

 private:
  std::string _sb;
  SpriteData _itemData;
  engine::Ref<engine::Button> _button;
};
