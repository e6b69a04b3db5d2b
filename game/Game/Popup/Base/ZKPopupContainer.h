#pragma once
// The one popup stack. Creates each popup from its template the first time its id is
// asked for, keeps that instance, and keeps the shown popups in the order they were
// shown (the last is the top). The same instance may stand in the stack more than once.
//
// An instance destroyed from outside counts as none: it drops out of the stack the
// next time the stack is read or changed, and the next show of its id builds a fresh
// instance from the template.

#include <map>
#include <string>
#include <vector>

#include "engine/content/ContentWatcher.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Payload.h"
#include "game/Game/Popup/Base/ZKPopup.h"
#include "game/Utility/ConditionsInspector/ITypeCondition.h"
#include "game/Utility/SingletonComponent/SingletonComponent.h"

namespace ZK_Popup {

class ZKPopupContainer : public SingletonComponent<ZKPopupContainer>,
                         public ZK_Conditions_Inspector_Game::ITypeCondition<bool> {
 public:
  static void Register(engine::Registry& r);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void Show(const std::string& popupId);
  void Show(const std::string& popupId, const engine::Payload& data);
  void Hide(const std::string& popupId);
  // Does not run _onHidePopupEvent.
  void Hide(const std::string& popupId, const engine::Payload& data);
  void HideLastPopup();
  void HideAllPopups();

  // The top of the stack, or null when nothing is shown.
  ZKPopup* LastPopup() const;
  // True while a popup is shown.
  bool ValueCondition() const override { return LastPopup() != nullptr; }
  // Bottom first; only live instances.
  const std::vector<engine::Ref<ZKPopup>>& popupsActive() const;

  std::vector<engine::Ref<ZKPopup>> popupsPrefab;
  engine::CallbackList<> _onShowPopupEvent;
  engine::CallbackList<> _onHidePopupEvent;

 private:
  void ShowPopup(const std::string& popupId, const engine::Payload& data);
  ZKPopup* SearchPopup(const std::string& popupId);
  ZKPopup* SearchPopupActive(const std::string& popupId) const;
  // Removes the lowest occurrence of the popup; false when it is not on the stack.
  bool RemoveFromStack(const ZKPopup* popup);
  void DropDestroyed() const;
  // Popups whose template changed on disk and was read again: a shown one is rebuilt in
  // its place on the stack and shown again, a hidden one is built anew when next shown.
  void ContentReloaded(const engine::ContentWatcher::Reload& reload);

  // Mutable so the read-only accessors can drop destroyed instances first.
  mutable std::vector<engine::Ref<ZKPopup>> popupsActive_;
  std::map<std::string, engine::Ref<ZKPopup>> _dicPopups;
  std::map<std::string, engine::Ref<ZKPopup>> _dicPrefabs;  // the template of each instance, by id
};

}  // namespace ZK_Popup
