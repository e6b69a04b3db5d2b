/*
 * Hands the address in the registered url field to the engine's URL opener when its method is
 * called; the result is not used.
 */
#include "game/Game/Popup/Extend/OpenLink.h"

#include "engine/core/World.h"
#include "engine/device/UrlOpener.h"
#include "engine/reflect/Registry.h"

void OpenLink::Register(engine::Registry& r) {
  r.Add<OpenLink, engine::Component>("OpenLink")
      .Field("url", &OpenLink::url)
      .Method("OnOpenLink", &OpenLink::OnOpenLink);
}

void OpenLink::OnOpenLink() { world().Get<engine::UrlOpener>().Open(url); }
