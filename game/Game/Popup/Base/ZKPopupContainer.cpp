/*
 * Shows and hides popups by id. A show finds or builds the instance, runs its Show and then pushes
 * it on popupsActive_; a hide looks only in that stack, runs the popup's Hide and then takes it
 * off. Two maps remember the instance and its template for each id, which lets a content reload
 * replace popups. Popups can be destroyed from outside, so dead entries are dropped before the
 * stack is read.
 */
#include "game/Game/Popup/Base/ZKPopupContainer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "game/Utility/Logger/GameLogger.h"

namespace ZK_Popup {

// Show and Hide are overloaded, so the casts pick the forms that take only an id; authored
// callbacks therefore run with an empty payload.
void ZKPopupContainer::Register(engine::Registry& r) {
  using Self = ZKPopupContainer;
  r.Add<Self, engine::Component>("ZK_Popup::ZKPopupContainer")
      .Field("popupsPrefab", &Self::popupsPrefab)
      .Field("_onShowPopupEvent", &Self::_onShowPopupEvent)
      .Field("_onHidePopupEvent", &Self::_onHidePopupEvent)
      .Method("Show", static_cast<void (Self::*)(const std::string&)>(&Self::Show))
      .Method("Hide", static_cast<void (Self::*)(const std::string&)>(&Self::Hide))
      .Method("HideLastPopup", &Self::HideLastPopup)
      .Method("HideAllPopups", &Self::HideAllPopups);
}

void ZKPopupContainer::Start() {
  // Instances made before the first frame are forgotten; their ids get new ones.
  _dicPopups.clear();
  // Cleared together with the instances, because a reload looks up both maps by the same id. The
  // stack itself is left as it is.
  _dicPrefabs.clear();
}

void ZKPopupContainer::OnEnable() {
  // Without a content watcher nothing is subscribed. The subscription is keyed by this object,
  // which is how OnDisable finds it again.
  if (auto* watcher = world().TryGet<engine::ContentWatcher>())
    watcher->OnReloaded.Add(this, [this](const engine::ContentWatcher::Reload& r) { ContentReloaded(r); });
}

void ZKPopupContainer::OnDisable() {
  if (auto* watcher = world().TryGet<engine::ContentWatcher>()) watcher->OnReloaded.Remove(this);
}

void ZKPopupContainer::ContentReloaded(const engine::ContentWatcher::Reload& reload) {
  DropDestroyed();
  // Ids are collected first because the loop below erases from and adds to the map being walked
  // here.
  std::vector<std::string> changed;
  for (const auto& [id, prefab] : _dicPrefabs)
    if (prefab && reload.Rebuilt(prefab->gameObject())) changed.push_back(id);
  for (const std::string& id : changed) {
    ZKPopup* prefab = _dicPrefabs[id].Get();
    // The count test keeps operator[] from adding an empty entry for an id whose instance is
    // already gone.
    ZKPopup* old = _dicPopups.count(id) ? _dicPopups[id].Get() : nullptr;
    // Both entries go before the rebuild, since the new instance may be filed under another id. A
    // hidden popup stays out of the maps until its next show.
    _dicPopups.erase(id);
    _dicPrefabs.erase(id);
    if (!old) continue;
    const bool shown = std::any_of(popupsActive_.begin(), popupsActive_.end(),
                                   [old](const engine::Ref<ZKPopup>& r) { return r.Get() == old; });
    ZKPopup* fresh = shown ? world().Instantiate(prefab, transform()) : nullptr;
    if (fresh) {
      // Its id may have changed with its file; the stack keeps its order.
      fresh->transform()->SetSiblingIndex(old->transform()->GetSiblingIndex());
      _dicPopups[fresh->PopupId()] = engine::Ref<ZKPopup>(fresh);
      _dicPrefabs[fresh->PopupId()] = engine::Ref<ZKPopup>(prefab);
      // Replaces every occurrence, as the same instance may stand in the stack more than once.
      for (auto& r : popupsActive_)
        if (r.Get() == old) r = engine::Ref<ZKPopup>(fresh);
      // Calls the popup directly: going through ShowPopup would push it again and run
      // _onShowPopupEvent. The payload of the first show is not kept, so this one is empty.
      fresh->Show(engine::Payload());
    }
    // Destroyed last, because its sibling index and its stack entries are needed above.
    world().Destroy(old->gameObject());
  }
}

void ZKPopupContainer::Show(const std::string& popupId) { ShowPopup(popupId, engine::Payload()); }

void ZKPopupContainer::Show(const std::string& popupId, const engine::Payload& data) { ShowPopup(popupId, data); }

void ZKPopupContainer::ShowPopup(const std::string& popupId, const engine::Payload& data) {
  // The stack outlives the screens. A popup the screen being replaced still shows (the
  // "wrong" its game manager had scheduled, once back was pressed) would open over the
  // next screen, so none opens until the new one is there.
  if (world().sceneChangePending()) return;
  ZKPopup* popup = SearchPopup(popupId);
  if (!popup) return;
  DropDestroyed();
  // Only the top is compared. With A, B on the stack, showing B does nothing, while showing A
  // gives A, B, A.
  if (!popupsActive_.empty() && popupsActive_.back().Get() == popup) return;
  popup->Show(data);
  // Pushed after its show callbacks have run, so a popup opened by those callbacks lies beneath
  // this one.
  popupsActive_.emplace_back(popup);
  _onShowPopupEvent.Invoke();
}

void ZKPopupContainer::Hide(const std::string& popupId) {
  // Looks only among shown popups, so hiding an id that is not up builds nothing and runs no
  // callbacks.
  ZKPopup* popup = SearchPopupActive(popupId);
  if (!popup) return;
  popup->Hide(engine::Payload());
  // Searched for again by pointer, since the hide callbacks may have changed the stack.
  RemoveFromStack(popup);
  _onHidePopupEvent.Invoke();
}

void ZKPopupContainer::Hide(const std::string& popupId, const engine::Payload& data) {
  ZKPopup* popup = SearchPopupActive(popupId);
  if (!popup) return;
  popup->Hide(data);
  RemoveFromStack(popup);
}

void ZKPopupContainer::HideLastPopup() {
  if (ZKPopup* top = LastPopup()) Hide(top->PopupId());
}

void ZKPopupContainer::HideAllPopups() {
  DropDestroyed();
  // Hide callbacks may show or hide popups themselves, so walk a snapshot and take
  // off only what was hidden here; a popup shown meanwhile stays on the stack.
  const std::vector<engine::Ref<ZKPopup>> shown = popupsActive_;
  // Goes from the top down. Each reference is read only when its turn comes, so a popup destroyed
  // by an earlier callback is skipped. _onHidePopupEvent is not run here.
  for (auto it = shown.rbegin(); it != shown.rend(); ++it)
    if (ZKPopup* popup = it->Get()) popup->Hide(engine::Payload());
  // One removal per snapshot entry, so a popup that stood twice is taken off twice.
  for (const auto& ref : shown) RemoveFromStack(ref.Get());
  DropDestroyed();
}

ZKPopup* ZKPopupContainer::LastPopup() const {
  DropDestroyed();
  return popupsActive_.empty() ? nullptr : popupsActive_.back().Get();
}

// Returns the live stack, not a copy: a show or hide during a walk over it invalidates the
// iterators, so copy it first if callbacks may run.
const std::vector<engine::Ref<ZKPopup>>& ZKPopupContainer::popupsActive() const {
  DropDestroyed();
  return popupsActive_;
}

ZKPopup* ZKPopupContainer::SearchPopup(const std::string& popupId) {
  if (auto it = _dicPopups.find(popupId); it != _dicPopups.end()) {
    if (ZKPopup* existing = it->second.Get()) return existing;
    _dicPopups.erase(it);  // destroyed from outside: build a new one
  }
  ZKPopup* found = nullptr;
  // The first template with the id wins; empty entries are passed over.
  for (const auto& prefab : popupsPrefab)
    if (ZKPopup* p = prefab.Get(); p && p->PopupId() == popupId) {
      found = p;
      break;
    }
  if (!found) {
    GameLogger::LogError("Popup Is Null  : ", popupId);
    return nullptr;
  }
  ZKPopup* instance = world().Instantiate(found, transform());
  if (!instance) return nullptr;
  _dicPopups[popupId] = engine::Ref<ZKPopup>(instance);
  // Remembered so that a reload can tell which instances came from a rebuilt template.
  _dicPrefabs[popupId] = engine::Ref<ZKPopup>(found);
  return instance;
}

ZKPopup* ZKPopupContainer::SearchPopupActive(const std::string& popupId) const {
  DropDestroyed();
  for (const auto& ref : popupsActive_)
    if (ZKPopup* p = ref.Get(); p && p->PopupId() == popupId) return p;
  return nullptr;
}

bool ZKPopupContainer::RemoveFromStack(const ZKPopup* popup) {
  // A snapshot entry destroyed meanwhile arrives as null, which would otherwise match any dead
  // entry still on the stack.
  if (!popup) return false;
  auto it = std::find_if(popupsActive_.begin(), popupsActive_.end(),
                         [popup](const engine::Ref<ZKPopup>& r) { return r.Get() == popup; });
  if (it == popupsActive_.end()) return false;
  popupsActive_.erase(it);
  return true;
}

void ZKPopupContainer::DropDestroyed() const {
  std::erase_if(popupsActive_, [](const engine::Ref<ZKPopup>& r) { return !r; });
}

}  // namespace ZK_Popup
