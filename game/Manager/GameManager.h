#pragma once
// Runs the loop around the levels: builds the level to play from its template, starts
// its music, hears its result, saves progress on a win and opens the completion and
// "wrong" popups. The level played is always the one stored in _curLevelIndex.

#include <vector>

#include "engine/base/Object.h"
#include "engine/content/ContentWatcher.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Notification.h"
#include "engine/core/Routine.h"
#include "game/Events/GameEventData.h"
#include "game/Events/GameEventSO.h"
#include "game/Utility/AutoInjectComponents/AutoInjectComponents.h"

namespace engine {
class AudioClip;
class GameObject;
class World;
}  // namespace engine

class BoolVariableSO;
class IntSaveAndLoadSO;
class LevelComponent;
class LevelsContainerSO;

class GameManager : public ZK_Auto_Inject_Components::AutoInjectComponents {
 public:
  static void Register(engine::Registry& r);

  // Raised after a new level has been created and started (class-wide, per world).
  static engine::Notification<LevelComponent*>& OnPlayLevel();
  static engine::Notification<LevelComponent*>& OnPlayLevel(engine::World& world);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void OnPlay();
  void OnPlayGameToHomeScreen();

  // The level being played (none before the first load has created one).
  LevelComponent* CurrentLevel() const { return _curLevel.Get(); }
  bool IsActiveFeaturesTrigger() const { return _isActiveFeaturesTrigger; }
  bool IsLevelsDonePopupTrigger() const { return _isLevelsDonePopupTrigger; }

  bool _enableRewardAdsFilter = false;
  bool _runLevelOnHierarchy = false;
  float _delayedLoadNextLevel = 0.02f;
  std::vector<engine::Ref<engine::AudioClip>> _bgmTracks;
  engine::Ref<BoolVariableSO> _isRewardAdsAvailableFilter;
  engine::Ref<LevelsContainerSO> _levelsContainerSO;
  engine::Ref<BoolVariableSO> _isCompleteAllLevels;
  engine::Ref<IntSaveAndLoadSO> _lastLevelIndex;
  engine::Ref<IntSaveAndLoadSO> _curLevelIndex;
  engine::Ref<ZK_GameEvent::GameEventSO> _onPlayNextLevelEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> _onReplayLevelEvent;
  engine::Ref<engine::GameObject> _moreGameAndLevelsSelectedPrefab;
  // Run instead of a play when the next level is asked for right after the last level of
  // the list was won (no level follows it); left empty, the last level is played again.
  engine::CallbackList<> _onNoNextLevelEvent;
  // Optional shared flag, true from such a win until the next play, so authored content
  // (the completion popup's button label) can tell that nothing follows.
  engine::Ref<BoolVariableSO> _isNoNextLevel;
  // Authored only to run a level placed in the scene by hand.
  engine::Ref<LevelComponent> _curLevel;

 private:
  struct Statics {
    engine::Notification<LevelComponent*> onPlayLevel;
  };

  void FeatureCheck();
  void CheckCompleteAllLevels();
  int LevelsCount() const;
  void ShowPopup(const char* popupId);
  void SetLastLevelWon(bool won);

  // `fromStage`: the stage to start at (a level rebuilt from changed content).
  engine::Routine LoadLevel(engine::Ref<LevelComponent> levelTemplate, unsigned generation, int fromStage = 0);
  // The running level's template changed on disk and was read again: the level starts
  // again from it at the stage it was on; progress is untouched.
  void ContentReloaded(const engine::ContentWatcher::Reload& reload);
  engine::Routine PlayMusic();
  engine::Routine WinRoutine();
  engine::Routine WrongRoutine();

  void PlayNextLevelListener(const engine::Payload& data);
  void ReplayLevelListener(const engine::Payload& data);
  void ResultListener(bool isWin);

  engine::Ref<LevelComponent> _prevLevel;
  engine::Ref<LevelComponent> _curLevelTemplate;  // what _curLevel was made from
  int _levelIndex = 0;
  ZK_GameEvent::GameEventDataPtr _playNextLevelEvent = ZK_GameEvent::NewGameEventData();
  ZK_GameEvent::GameEventDataPtr _replayLevelEvent = ZK_GameEvent::NewGameEventData();
  bool _isActiveFeaturesTrigger = false;
  bool _isLevelsDonePopupTrigger = false;
  // The level won last was the last of the list; cleared by the next play.
  bool _isLastLevelWon = false;
  // Bumped by every play request; a load that wakes after a newer request started
  // leaves the replacement to the newest one, so only one level is ever created.
  unsigned _loadGeneration = 0;
};
