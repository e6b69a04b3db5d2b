/*
 * Watches a world once a frame and prints a line when something differs from the frame before.
 * Attach installs the narrator in the world and hooks Observe to the Render phase. Observe
 * compares the scene path, level id and popup id with the remembered ones, while answers arrive
 * through an event subscription.
 */
#include "app/Narrator.h"

#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/TextFormat.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Events/GameEventSO.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Popup/Base/ZKPopup.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"

namespace app {

void Narrator::Attach(engine::World& world, std::ostream& out) {
  Narrator& n = world.Install<Narrator>(std::make_unique<Narrator>(world, out));
  world.AddPhaseHook(engine::FramePhase::Render, [&n] { n.Observe(); });
}

void Narrator::Say(const std::string& what) {
  char at[32];
  std::snprintf(at, sizeof at, "%7.2f s  ", world_.time().unscaledTimeD);
  // endl flushes, so each line appears as it happens even through a pipe.
  out_ << at << engine::text::Printable(what) << std::endl;  // popup ids and scene paths are content
}

void Narrator::Observe() {
  // Subscribes on the first observed frame rather than in Attach, and tries just once.
  if (!subscribed_) {
    if (auto* clicked = world_.LoadAsset<ZK_GameEvent::GameEventSO>("Events/AnswerClicked.json")) {
      answerClicked_->listener = "narrator";
      answerClicked_->action = [this](const engine::Payload& data) {
        if (auto* answer = data.As<ButtonAnswer>())
          Say(std::string("answer chosen: ") + (answer->GetButtonChoiceData().IsCorrectAnswer ? "right" : "wrong"));
      };
      clicked->Subscribe(answerClicked_);
    }
    subscribed_ = true;
  }
  if (engine::Scene* scene = world_.activeScene(); scene && scene->path() != scene_) {
    scene_ = scene->path();
    Say("scene " + scene_);
  }
  // Compared by instance id, so a new component with the same level index is still announced; a
  // level that goes away only resets the id to 0.
  const LevelComponent* level = world_.FindObjectOfType<LevelComponent>();
  const int id = level ? level->GetInstanceID() : 0;
  if (id != level_) {
    level_ = id;
    if (level) Say("level " + std::to_string(level->LevelIndex()) + " started");
  }
  auto* stack = ZK_Popup::ZKPopupContainer::InstanceOrNull();
  const ZK_Popup::ZKPopup* top = stack ? stack->LastPopup() : nullptr;
  const std::string popup = top ? top->PopupId() : "none";
  // A popup replaced directly by another gives one "shown" line; "closed" is said only when none
  // is left.
  if (popup != popup_) {
    Say(popup == "none" ? "popup \"" + popup_ + "\" closed" : "popup \"" + popup + "\" shown");
    popup_ = popup;
  }
}

}  // namespace app
