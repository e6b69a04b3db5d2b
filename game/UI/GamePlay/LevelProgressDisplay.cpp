#include "game/UI/GamePlay/LevelProgressDisplay.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Events/GameEventUtility.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Levels/LevelsContainerSO.h"
#include "game/Manager/GameManager.h"
#include "game/Utility/ScriptableAssets/IntVariableSO.h"
#include "game/Utility/StringBuilderUtility.h"

namespace {

// Ignores a null item and a child position past the end, so callers can pass an ItemAt result
// straight in.
void SetChildActive(engine::GameObject* item, int child, bool active) {
  if (item && child < item->ChildCount()) item->ChildObject(child)->SetActive(active);
}

// Gives null for an index outside the list as well as for an item that no longer exists.
engine::GameObject* ItemAt(const std::vector<engine::Ref<engine::GameObject>>& items, int index) {
  if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
  return items[static_cast<size_t>(index)].Get();
}

}  // namespace

void LevelProgressDisplay::Register(engine::Registry& r) {
  using Self = LevelProgressDisplay;
  r.Add<Self, ZK_Auto_Inject_Components::AutoInjectComponents>("LevelProgressDisplay")
      .Field("_startLevelProgressText", &Self::_startLevelProgressText)
      .Field("_nextLevelProgressText", &Self::_nextLevelProgressText)
      .Field("_horizontalLayoutGroup", &Self::_horizontalLayoutGroup)
      .Field("_onButtonAnswerClickedEvent", &Self::_onButtonAnswerClickedEvent)
      .Field("_onResultAnswerEvent", &Self::_onResultAnswerEvent)
      .Field("_onSecondChanceClickedEvent", &Self::_onSecondChanceClickedEvent)
      .Field("_curStageIndex", &Self::_curStageIndex)
      .Field("_centerProgresItemPrefab", &Self::_centerProgresItemPrefab)
      .Field("_totalStage", &Self::_totalStage)
      .Field("_levelsContainerSO", &Self::_levelsContainerSO)
      .Field("_lastLevelMark", &Self::_lastLevelMark);
}

void LevelProgressDisplay::OnEnable() {
  GameManager::OnPlayLevel(world()).Add(this, [self = engine::Ref<LevelProgressDisplay>(this)](LevelComponent* l) {
    if (self) self->PlayLevelListener(l);
  });
  // The event data objects are members because OnDisable needs the same ones to unsubscribe.
  ZK_GameEvent::GameEventUtility::SubscribeEvent(this, _onButtonAnswerClickedEvent, _buttonAnswerClickedEvent,
                                                 [this](const engine::Payload& d) { ButtonAnswerClickedListenrer(d); });
  ZK_GameEvent::GameEventUtility::SubscribeEvent(this, _onResultAnswerEvent, _resultAnswerEvent,
                                                 [this](const engine::Payload& d) { ResultAnswerListener(d); });
  ZK_GameEvent::GameEventUtility::SubscribeEvent(this, _onSecondChanceClickedEvent, _secondChanceClickedEvent,
                                                 [this](const engine::Payload& d) { SecondChanceClickedListener(d); });
}

void LevelProgressDisplay::OnDisable() {
  GameManager::OnPlayLevel(world()).Remove(this);
  if (_onButtonAnswerClickedEvent) _onButtonAnswerClickedEvent->Unsubscribe(_buttonAnswerClickedEvent);
  if (_onResultAnswerEvent) _onResultAnswerEvent->Unsubscribe(_resultAnswerEvent);
  if (_onSecondChanceClickedEvent) _onSecondChanceClickedEvent->Unsubscribe(_secondChanceClickedEvent);
}

// Resets the bar for a level. The old items must be released before the routine starts, since it
// draws its items from the same pool.
void LevelProgressDisplay::PlayLevelListener(LevelComponent* curLevel) {
  if (!curLevel) return;
  _totalStage = curLevel->TotalStage();
  // Removing first keeps a replayed level from calling this display twice per stage.
  curLevel->OnPlayStage.Remove(this);
  // The level may outlive this display, so the handler checks that it is still here.
  curLevel->OnPlayStage.Add(this, [self = engine::Ref<LevelProgressDisplay>(this)](int stage) {
    if (self) self->PlayStageListener(stage);
  });
  for (const auto& ref : _lstAllItem) {
    engine::GameObject* item = ref.Get();
    if (!item) continue;
    // Markers are cleared before the item goes back, so its next use does not show an old verdict.
    SetChildActive(item, currentChildProgressItem, false);
    SetChildActive(item, wrongChildProgressItem, false);
    SetChildActive(item, correctChildProgressItem, false);
    // Being inactive is what marks an item as free for RegisterObj. Going from five stages to
    // three leaves two items switched off.
    item->SetActive(false);
  }
  _lstAllItem.clear();
  StartRoutine(ProgressItemsDisplay());
  if (_startLevelProgressText) _startLevelProgressText->SetText(StringBuilderUtility::Append(curLevel->LevelIndex()));
  // No level follows the last one, so the bar never names one.
  const bool last = _levelsContainerSO && curLevel->LevelIndex() >= _levelsContainerSO->LevelsLength();
  // With ten levels, level 9 names 10 as the next, while level 10 gets an empty label and the
  // mark. Without a level list the next number is shown and the mark stays off.
  if (_nextLevelProgressText)
    _nextLevelProgressText->SetText(last ? std::string() : StringBuilderUtility::Append(curLevel->LevelIndex() + 1));
  if (engine::GameObject* mark = _lastLevelMark.Get()) mark->SetActive(last);
}

// A stage with no item yet is skipped; ProgressItemsDisplay marks stage 0 itself for that case.
void LevelProgressDisplay::PlayStageListener(int curStageIndex) {
  SetChildActive(ItemAt(_lstAllItem, curStageIndex), currentChildProgressItem, true);
}

// Shows nothing yet. A payload of another type leaves the remembered button as it was.
void LevelProgressDisplay::ButtonAnswerClickedListenrer(const engine::Payload& data) {
  if (ButtonAnswer* button = data.As<ButtonAnswer>()) _buttonAnswerClicked = button;
}

void LevelProgressDisplay::ResultAnswerListener(const engine::Payload& /*data*/) {
  engine::GameObject* item = CurrentStageItem();
  ButtonAnswer* button = _buttonAnswerClicked.Get();
  if (!item || !button) return;
  SetChildActive(
      item, button->GetButtonChoiceData().IsCorrectAnswer ? correctChildProgressItem : wrongChildProgressItem, true);
}

// The current-stage marker stays on, as the same stage is still being played.
void LevelProgressDisplay::SecondChanceClickedListener(const engine::Payload& /*data*/) {
  engine::GameObject* item = CurrentStageItem();
  SetChildActive(item, wrongChildProgressItem, false);
  SetChildActive(item, correctChildProgressItem, false);
}

engine::GameObject* LevelProgressDisplay::CurrentStageItem() const {
  return _curStageIndex ? ItemAt(_lstAllItem, _curStageIndex->intValue) : nullptr;
}

// Builds the items in stage order, then waits briefly before measuring them and fitting the bar to
// their total width.
engine::Routine LevelProgressDisplay::ProgressItemsDisplay() {
  for (int i = 0; i < _totalStage; ++i) {
    engine::GameObject* item = RegisterObj(_lstCenterItem, _centerProgresItemPrefab.Get());
    if (!item) break;  // no template to make items from
    // A reused item may sit anywhere among its siblings. Moving each to the end in turn makes the
    // order on screen follow the stages.
    item->transform()->SetAsLastSibling();
    _lstAllItem.emplace_back(item);
    if (i == 0) SetChildActive(item, currentChildProgressItem, true);
  }
  // Native sizes are set before the wait because the widths summed after it depend on them.
  for (const auto& ref : _lstAllItem)
    if (ref)
      if (auto* image = ref->GetComponent<engine::Image>()) image->SetNativeSize();
  co_await engine::WaitForSeconds{0.02f};
  engine::HorizontalLayoutGroup* group = _horizontalLayoutGroup.Get();
  if (!group) co_return;
  auto* rect = dynamic_cast<engine::RectTransform*>(group->transform());
  if (!rect) co_return;
  float itemsWidth = 0;
  for (const auto& ref : _lstAllItem)
    if (ref)
      if (auto* itemRect = dynamic_cast<engine::RectTransform*>(ref->transform())) itemsWidth += itemRect->rect().width;
  const int paddings = group->padding().left + group->padding().right;
  const float count = static_cast<float>(_lstAllItem.size());
  // Four items of width 50 with spacing 10 and paddings of 5 on each side need 10 * 3 + 10 + 200 =
  // 240.
  const float width = group->spacing() * (count - 1) + static_cast<float>(paddings) + itemsWidth;
  rect->SetSizeDelta({width, rect->sizeDelta().y});
}

// Returns the first inactive pool entry, switched on, or adds a new one made from the template
// under this object. Null means the pool had no free entry and none could be made.
engine::GameObject* LevelProgressDisplay::RegisterObj(std::vector<engine::Ref<engine::GameObject>>& items,
                                                      engine::GameObject* objectTemplate) {
  size_t i = 0;
  while (i < items.size()) {
    engine::GameObject* entry = items[i].Get();
    if (!entry) {
      // Drops an entry whose object is gone. The index stays put because the next entry moves into
      // this position.
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!entry->activeInHierarchy()) {
      entry->SetActive(true);
      return entry;
    }
    ++i;
  }
  // Checked after the search, so pooled items can still be reused when no template is set.
  if (!objectTemplate) return nullptr;
  engine::GameObject* made = world().Instantiate(objectTemplate, transform(), false);
  if (!made) return nullptr;
  made->SetActive(true);
  items.emplace_back(made);
  return made;
}
