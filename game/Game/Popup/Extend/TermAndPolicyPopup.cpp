#include "game/Game/Popup/Extend/TermAndPolicyPopup.h"

#include "engine/core/World.h"
#include "engine/device/UrlOpener.h"
#include "engine/reflect/Registry.h"

void TermAndPolicyPopup::Register(engine::Registry& r) {
  r.Add<TermAndPolicyPopup, engine::Component>("TermAndPolicyPopup")
      .Field("url", &TermAndPolicyPopup::url)
      .Field("_onOpenEvent", &TermAndPolicyPopup::_onOpenEvent)
      .Field("_onCloseEvent", &TermAndPolicyPopup::_onCloseEvent)
      .Method("Open", &TermAndPolicyPopup::Open)
      .Method("Close", &TermAndPolicyPopup::Close)
      .Method("OnOpenLink", &TermAndPolicyPopup::OnOpenLink);
}

void TermAndPolicyPopup::Open() { _onOpenEvent.Invoke(); }

void TermAndPolicyPopup::Close() { _onCloseEvent.Invoke(); }

// The opener refuses anything but web and store addresses; the outcome is not ours to act on.
void TermAndPolicyPopup::OnOpenLink() { world().Get<engine::UrlOpener>().Open(url); }
