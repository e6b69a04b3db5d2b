#pragma once
// One of the maker's other apps in the more-games list: its icon; a tap opens its store
// link (again on every tap).

#include <string>

#include "engine/base/Object.h"
#include "game/ScrollLists/UIScrollItem.h"
#include "game/Utility/ScrollerData/AppLinkScrollerContainerSO.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class MoreGameItem : public UIScrollItem {
 public:
  static void Register(engine::Registry& r);

  void OnEnable() override;
  void OnDisable() override;
  // Takes an AppLinkData; shows the Android icon and keeps the Android link.
  void Setup(const engine::Payload& data) override;
  void OpenURL();
  engine::Button* GetButton();
  const std::string& url() const { return _url; }

  engine::Ref<engine::Image> _avatar;

 private:
  AppLinkScrollerContainerSO::AppLinkData _itemData;
  engine::Ref<engine::Button> _button;
  std::string _url;
};
