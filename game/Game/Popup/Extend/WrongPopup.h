#pragma once
// The "wrong" popup: its continue control either offers the second chance or restarts
// the level.

#include "engine/base/Object.h"
#include "game/Events/GameEventSO.h"
#include "game/Game/Popup/Base/ZKPopup.h"
#include "game/Utility/ScriptableAssets/BoolVariableSO.h"
#include "game/Utility/ScriptableAssets/IntVariableSO.h"

class WrongPopup : public ZK_Popup::ZKPopup {
 public:
  static void Register(engine::Registry& r);

  void OnShowSecondChance();

  // All four are filled by the authoring tools (InjectSOAttribute).
  engine::Ref<BoolVariableSO> _isRewardAdsAvailableFilter;
  engine::Ref<ZK_GameEvent::GameEventSO> _onSecondChanceClickedEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> _onReplayLevelEvent;
  engine::Ref<IntVariableSO> _curStageIndex;
};
