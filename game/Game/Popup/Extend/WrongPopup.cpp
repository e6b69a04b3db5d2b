#include "game/Game/Popup/Extend/WrongPopup.h"

#include "engine/reflect/Registry.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"

void WrongPopup::Register(engine::Registry& r) {
  r.Add<WrongPopup, ZK_Popup::ZKPopup>("WrongPopup")
      .Field("_isRewardAdsAvailableFilter", &WrongPopup::_isRewardAdsAvailableFilter)
      .Field("_onSecondChanceClickedEvent", &WrongPopup::_onSecondChanceClickedEvent)
      .Field("_onReplayLevelEvent", &WrongPopup::_onReplayLevelEvent)
      .Field("_curStageIndex", &WrongPopup::_curStageIndex)
      .Method("OnShowSecondChance", &WrongPopup::OnShowSecondChance);
}

void WrongPopup::OnShowSecondChance() {
  ZK_Popup::ZKPopupContainer* container = ZK_Popup::ZKPopupContainer::Instance();
  // A missing filter means no rewarded video to offer: restart rather than leave the
  // player on a popup whose button does nothing.
  if (_isRewardAdsAvailableFilter && _isRewardAdsAvailableFilter->ValueCondition()) {
    if (!container) return;
    container->HideLastPopup();
    container->Show("second_chance");
    return;
  }
  // Raised before the hide so the level reloads behind the closing popup.
  if (_onReplayLevelEvent) _onReplayLevelEvent->Raise();
  if (container) container->HideLastPopup();
}
