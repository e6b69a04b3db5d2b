/*
 * Turns play requests and level results into routines around one stored level index. OnPlay,
 * called directly or through the next and replay events, reads that index and starts LoadLevel,
 * which waits, replaces the old level and connects the new one's result to ResultListener. A win
 * saves the next index before its popup opens, so the following request finds it in the store.
 * Routines can overlap, so a load checks its generation number after waiting.
 */
#include "game/Manager/GameManager.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/TweenEngine.h"
#include "game/Audio/AudioManager.h"
#include "game/Events/GameEventUtility.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Levels/LevelPictures.h"
#include "game/Game/Levels/LevelsContainerSO.h"
#include "game/Game/Levels/StoredLevelIndex.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "game/Utility/ScriptableAssets/BoolVariableSO.h"

void GameManager::Register(engine::Registry& r) {
  r.Add<GameManager, ZK_Auto_Inject_Components::AutoInjectComponents>("GameManager")
      .Field("_enableRewardAdsFilter", &GameManager::_enableRewardAdsFilter)
      .Field("_runLevelOnHierarchy", &GameManager::_runLevelOnHierarchy)
      .Field("_delayedLoadNextLevel", &GameManager::_delayedLoadNextLevel)
      .Field("_bgmTracks", &GameManager::_bgmTracks)
      .Field("_isRewardAdsAvailableFilter", &GameManager::_isRewardAdsAvailableFilter)
      .Field("_levelsContainerSO", &GameManager::_levelsContainerSO)
      .Field("_isCompleteAllLevels", &GameManager::_isCompleteAllLevels)
      .Field("_lastLevelIndex", &GameManager::_lastLevelIndex)
      .Field("_curLevelIndex", &GameManager::_curLevelIndex)
      .Field("_onPlayNextLevelEvent", &GameManager::_onPlayNextLevelEvent)
      .Field("_onReplayLevelEvent", &GameManager::_onReplayLevelEvent)
      .Field("_moreGameAndLevelsSelectedPrefab", &GameManager::_moreGameAndLevelsSelectedPrefab)
      .Field("_onNoNextLevelEvent", &GameManager::_onNoNextLevelEvent)
      .Field("_isNoNextLevel", &GameManager::_isNoNextLevel)
      .Field("_curLevel", &GameManager::_curLevel)
      .Method("OnPlay", &GameManager::OnPlay)
      .Method("OnPlayGameToHomeScreen", &GameManager::OnPlayGameToHomeScreen);
}

engine::Notification<LevelComponent*>& GameManager::OnPlayLevel() {
  engine::World* w = engine::World::Current();
  assert(w && "GameManager::OnPlayLevel needs a running world");
  return OnPlayLevel(*w);
}

engine::Notification<LevelComponent*>& GameManager::OnPlayLevel(engine::World& world) {
  return world.Statics<Statics>().onPlayLevel;
}

void GameManager::OnEnable() {
  ZK_GameEvent::GameEventUtility::SubscribeEvent(this, _onPlayNextLevelEvent, _playNextLevelEvent,
                                                 [this](const engine::Payload& d) { PlayNextLevelListener(d); });
  ZK_GameEvent::GameEventUtility::SubscribeEvent(this, _onReplayLevelEvent, _replayLevelEvent,
                                                 [this](const engine::Payload& d) { ReplayLevelListener(d); });
  if (auto* watcher = world().TryGet<engine::ContentWatcher>())
    watcher->OnReloaded.Add(this, [this](const engine::ContentWatcher::Reload& r) { ContentReloaded(r); });
}

// Unsubscribes with the same event data objects that OnEnable subscribed with, and removes the
// reload handler by its owner, `this`.
void GameManager::OnDisable() {
  if (_onPlayNextLevelEvent) _onPlayNextLevelEvent->Unsubscribe(_playNextLevelEvent);
  if (_onReplayLevelEvent) _onReplayLevelEvent->Unsubscribe(_replayLevelEvent);
  if (auto* watcher = world().TryGet<engine::ContentWatcher>()) watcher->OnReloaded.Remove(this);
}

// Does nothing for a hand-placed level that came from no template, or when the reload rebuilt some
// other object. The stage index is read now, while the old level still exists: a level at index 2
// restarts through PlayFrom(2).
void GameManager::ContentReloaded(const engine::ContentWatcher::Reload& reload) {
  LevelComponent* running = _curLevel.Get();
  LevelComponent* from = _curLevelTemplate.Get();
  if (!running || !from || !reload.Rebuilt(from->gameObject())) return;
  _prevLevel = _curLevel;
  StartRoutine(LoadLevel(_curLevelTemplate, ++_loadGeneration, running->CurrentStageIndex()));
}

void GameManager::Start() {
  _runLevelOnHierarchy = false;
  FeatureCheck();
  if (_isRewardAdsAvailableFilter) _isRewardAdsAvailableFilter->SetVariableCustom(_enableRewardAdsFilter);
}

// The level comes from the store, so a caller who wants another one must save _curLevelIndex
// first. The generation is raised here, before the load waits: two calls in quick succession give
// loads 1 and 2, and load 1 wakes, sees 2 and leaves.
void GameManager::OnPlay() {
  world().Get<engine::TweenEngine>().KillAll();
  if (!_curLevelIndex || !_levelsContainerSO) {
    world().log().LogError("GameManager: _curLevelIndex and _levelsContainerSO must be set to play");
    return;
  }
  _levelIndex = StoredLevelIndex::Read(world(), *_curLevelIndex, LevelsCount());
  SetLastLevelWon(false);
  FeatureCheck();
  _prevLevel = _curLevel;
  StartRoutine(LoadLevel(_levelsContainerSO->Search(_levelIndex), ++_loadGeneration));
  StartRoutine(PlayMusic());
}

void GameManager::OnPlayGameToHomeScreen() {
  if (_curLevelIndex) _levelIndex = StoredLevelIndex::Read(world(), *_curLevelIndex, LevelsCount());
  OnPlay();
}

// The flag is set even without a prefab, and it lasts as long as this object, so the extra content
// is created at most once by it.
void GameManager::FeatureCheck() {
  CheckCompleteAllLevels();
  if (_isCompleteAllLevels && _isCompleteAllLevels->ValueCondition() && !_isActiveFeaturesTrigger) {
    _isActiveFeaturesTrigger = true;
    if (_moreGameAndLevelsSelectedPrefab) world().Instantiate(_moreGameAndLevelsSelectedPrefab.Get());
  }
}

// Loads both indices afresh before comparing. _lastLevelIndex is one past the highest level won,
// so with 10 levels it reaches 10 when index 9 is won.
void GameManager::CheckCompleteAllLevels() {
  if (_lastLevelIndex) _lastLevelIndex->Load();
  if (_curLevelIndex) _curLevelIndex->Load();
  if (_isCompleteAllLevels && _lastLevelIndex)
    _isCompleteAllLevels->SetVariableCustom(_lastLevelIndex->Variable() >= LevelsCount());
}

int GameManager::LevelsCount() const { return _levelsContainerSO ? _levelsContainerSO->LevelsLength() : 0; }

void GameManager::SetLastLevelWon(bool won) {
  _isLastLevelWon = won;
  if (_isNoNextLevel) _isNoNextLevel->SetVariableCustom(won);
}

void GameManager::ShowPopup(const char* popupId) {
  if (ZK_Popup::ZKPopupContainer* popups = ZK_Popup::ZKPopupContainer::Instance()) popups->Show(popupId);
}

engine::Routine GameManager::LoadLevel(engine::Ref<LevelComponent> levelTemplate, unsigned generation, int fromStage) {
  // Kept per load: a later request may overwrite the shared field while this one waits.
  const engine::Ref<LevelComponent> prev = _prevLevel;
  // With the flag set, the level already in _curLevel is kept and only its result is connected.
  // Start clears the flag.
  if (!_runLevelOnHierarchy) {
    co_await engine::WaitForSeconds{_delayedLoadNextLevel};
    if (generation != _loadGeneration) co_return;  // a newer request replaces the level
    if (prev) world().Destroy(prev->gameObject());
    // The old level is already destroyed here, so a missing template leaves no current level.
    if (!levelTemplate) {
      world().log().LogError("GameManager: no level template for index " + std::to_string(_levelIndex));
      _curLevel.Reset();
      co_return;
    }
    LevelComponent* level = world().Instantiate(levelTemplate.Get());
    if (!level) {
      _curLevel.Reset();
      co_return;
    }
    PreloadLevelPictures(world(), *level->gameObject());
    level->gameObject()->SetActive(true);
    _curLevel = level;
    _curLevelTemplate = levelTemplate;
    if (fromStage > 0)
      level->PlayFrom(fromStage);
    else
      level->Play();
    auto& onPlayLevel = OnPlayLevel(world());
    if (_curLevel && onPlayLevel.HasSubscribers()) onPlayLevel.Invoke(_curLevel.Get());
  }
  if (LevelComponent* cur = _curLevel.Get()) {
    // Once only, even when a hand-placed level is played twice.
    cur->OnResult.Remove(this);
    cur->OnResult.Add(this, [self = engine::Ref<GameManager>(this)](bool isWin) {
      if (self) self->ResultListener(isWin);
    });
  }
  co_await engine::WaitForEndOfFrame{};
  // The level in use is never the one to put away (a hand-placed level is both).
  if (prev && prev != _curLevel) world().Destroy(prev->gameObject());
}

// Two neighbouring levels often share a track. With three tracks, level indices 0 to 5 give 0, 1,
// 2, 2, 2, 0, because halves round to the even number. The empty check must come before the
// modulo, which would otherwise divide by zero.
engine::Routine GameManager::PlayMusic() {
  co_await engine::WaitForSeconds{0.06f};
  ZK_Audio::AudioManager* audio = ZK_Audio::AudioManager::Instance();
  if (!audio || _bgmTracks.empty()) co_return;  // the fallback needs both as well
  const int track = engine::mathf::RoundToEvenInt(static_cast<float>(_levelIndex + 1) * 0.5f);
  const int count = static_cast<int>(_bgmTracks.size());
  const int index = track % count;
  audio->PlayBGM(_bgmTracks[static_cast<size_t>(index >= 0 ? index : 0)]);
}

void GameManager::ResultListener(bool isWin) { StartRoutine(isWin ? WinRoutine() : WrongRoutine()); }

// With 10 levels, winning index 3 saves 4 as the next level, and raises _lastLevelIndex to 4
// unless it is higher already. Winning index 9 gives 10: that is saved as the highest, the
// last-level flag is set, and the next level is held at 9.
engine::Routine GameManager::WinRoutine() {
  if (!_curLevelIndex || !_lastLevelIndex) {
    world().log().LogError("GameManager: _curLevelIndex and _lastLevelIndex must be set to save a win");
    co_return;
  }
  int next = StoredLevelIndex::Read(world(), *_curLevelIndex, LevelsCount()) + 1;
  {
    // The level to play next and the highest one reached are saved together or not at all.
    engine::SettingsBatch together(world().Get<engine::SettingsStore>());
    if (next >= _lastLevelIndex->Variable()) _lastLevelIndex->Save(next);
    const int count = LevelsCount();
    SetLastLevelWon(next >= count);
    if (next >= count) next = std::max(count - 1, 0);
    _curLevelIndex->Save(next);
  }
  // Runs after the block has closed the batch, since it loads both indices again from the store.
  CheckCompleteAllLevels();
  co_await engine::WaitForSeconds{0.5f};
  ShowPopup("level_completed");
  // Shown 0.3 seconds after the first popup, and once in this object's lifetime; later wins open
  // only "level_completed".
  if (_isCompleteAllLevels && _isCompleteAllLevels->ValueCondition() && !_isLevelsDonePopupTrigger) {
    _isLevelsDonePopupTrigger = true;
    co_await engine::WaitForSeconds{0.3f};
    ShowPopup("levels_done");
  }
}

engine::Routine GameManager::WrongRoutine() {
  co_await engine::WaitForSeconds{0.75f};
  ShowPopup("wrong");
}

// With nothing bound to the list, the request falls through to a normal play, and the index that
// WinRoutine held at the last level starts that level again.
void GameManager::PlayNextLevelListener(const engine::Payload& /*data*/) {
  if (_isLastLevelWon && _onNoNextLevelEvent.BindingCount() + _onNoNextLevelEvent.ListenerCount() > 0) {
    // Every level is done by now: what the authored list offers (level select) needs the
    // feature that a play would switch on.
    FeatureCheck();
    _onNoNextLevelEvent.Invoke();
    return;
  }
  OnPlayGameToHomeScreen();
}

// A wrong result saves nothing, so the stored index still names the level just lost.
void GameManager::ReplayLevelListener(const engine::Payload& /*data*/) { OnPlayGameToHomeScreen(); }
