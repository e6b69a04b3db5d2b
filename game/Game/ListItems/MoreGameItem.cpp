/*
 * Shows an app's icon in a list cell and opens its link on a tap. Setup keeps the link in _url,
 * which OpenURL reads later; the tap handler is attached only while the item is enabled.
 */
#include "game/Game/ListItems/MoreGameItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/device/UrlOpener.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void MoreGameItem::Register(engine::Registry& r) {
  r.Add<MoreGameItem, UIScrollItem>("MoreGameItem")
      .Field("_avatar", &MoreGameItem::_avatar)
      .Method("OpenURL", &MoreGameItem::OpenURL);
}

engine::Button* MoreGameItem::GetButton() {
  // Looked up on first use and kept, so enabling and disabling do not search the components again.
  if (!_button) _button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
  return _button.Get();
}

void MoreGameItem::OnEnable() {
  if (engine::Button* b = GetButton()) b->onClick().AddListener([this] { OpenURL(); });
}

void MoreGameItem::OnDisable() {
  if (engine::Button* b = GetButton()) b->onClick().RemoveAllListeners();
}

void MoreGameItem::Setup(const engine::Payload& data) {
  if (const auto* d = data.As<AppLinkScrollerContainerSO::AppLinkData>()) _itemData = *d;
  if (_avatar) _avatar->SetSprite(_itemData.IconAndroid.Get());
  _url = _itemData.LinkAndroid;
}

void MoreGameItem::OpenURL() {
  // Before Setup, or for an app without an Android link, a tap does nothing.
  if (!_url.empty()) world().Get<engine::UrlOpener>().Open(_url);
}
