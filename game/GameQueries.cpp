/*
 * Answers questions about the running game by searching the world's live objects at each call, so
 * nothing is cached between calls. The listing queries skip whatever is inactive in the hierarchy,
 * which keeps their results to what is on screen now. SetValueAsset is the one function that
 * changes anything: it loads an asset by path and tries its possible types in turn.
 */
#include "game/GameQueries.h"

#include <charconv>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Buttons_Answer/ButtonsAnswerContainer.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Popup/Base/ZKPopup.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"
#include "game/Game/Stages/SceneChoice.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "game/Utility/ScriptableAssets/BoolVariableSO.h"
#include "game/Utility/ScriptableAssets/IntVariableSO.h"

namespace game {

namespace {

// The number must fill the whole text: "12" passes, while "12a" stops early, "" and " 5" hold no
// number at the start, and 99999999999 overflows an int.
bool ToInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

std::string PopupOnTop(engine::World& /*world*/) {
  auto* stack = ZK_Popup::ZKPopupContainer::InstanceOrNull();
  ZK_Popup::ZKPopup* top = stack ? stack->LastPopup() : nullptr;
  return top ? top->PopupId() : "none";
}

std::vector<ShownAnswer> ShownAnswers(engine::World& world) {
  std::vector<ShownAnswer> shown;
  // The row's own buttons: things in the scene carry answers too, given another way.
  for (auto* row : world.FindObjectsOfType<ButtonsAnswerContainer>())
    for (const auto& ref : row->_lstButtonsChoice)
      if (ButtonAnswer* b = ref.Get(); b && b->gameObject()->activeInHierarchy()) {
        const bool hinted = b->_handButtonChoice && b->_handButtonChoice->gameObject()->activeInHierarchy();
        shown.push_back({b->gameObject(), b->GetButtonChoiceData().IsCorrectAnswer, hinted});
      }
  return shown;
}

std::vector<SceneAnswer> SceneAnswers(engine::World& world) {
  std::vector<SceneAnswer> out;
  for (auto* thing : world.FindObjectsOfType<SceneChoice>()) {
    // A thing that is closed or hidden takes no answer now, so its gestures are not asked for.
    if (!thing->IsOpen() || !thing->gameObject()->activeInHierarchy()) continue;
    std::vector<SceneChoice::Gesture> gestures;
    thing->Gestures(gestures);
    for (const auto& g : gestures)
      out.push_back({g.press, g.answer->GetButtonChoiceData().IsCorrectAnswer, g.drag, g.release});
  }
  return out;
}

// Reports the first active level found. The stage index counts from zero and is printed from one,
// so index 1 reads "stage 2".
std::string LevelShown(engine::World& world) {
  for (auto* level : world.FindObjectsOfType<LevelComponent>())
    if (level->gameObject()->activeInHierarchy())
      return "level " + std::to_string(level->LevelIndex()) + " stage " +
             std::to_string(level->CurrentStageIndex() + 1);
  return "";
}

// If no asset loads, the casts all give null and the call ends in the "not a bool or int" error.
// On success `error` is left as it was.
bool SetValueAsset(engine::World& world, const std::string& path, const std::string& text, std::string& error) {
  engine::Asset* asset = world.LoadAsset<engine::Asset>(path);
  int number = 0;
  if (auto* b = dynamic_cast<BoolVariableSO*>(asset)) {
    if (text != "true" && text != "false") {
      error = "\"" + path + "\" holds a bool, not \"" + text + "\"";
      return false;
    }
    b->In_SetValue(text == "true");
    return true;
  }
  auto* i = dynamic_cast<IntVariableSO*>(asset);
  auto* p = dynamic_cast<IntSaveAndLoadSO*>(asset);
  if (!i && !p) {
    error = "\"" + path + "\" is not a bool or int value asset";
    return false;
  }
  if (!ToInt(text, number)) {
    error = "\"" + path + "\" holds a whole number from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
            std::to_string(std::numeric_limits<int>::max()) + ", not \"" + text + "\"";
    return false;
  }
  // A plain int is set in place; a persisted one goes through Save.
  if (i)
    i->OnSetValue(number);
  else
    p->Save(number);
  return true;
}

}  // namespace game
