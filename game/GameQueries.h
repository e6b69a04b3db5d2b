#pragma once
// What a player sees of the game and the few values a test may set, asked by name, for
// tools that drive the game from outside (the headless runner's player scripts) without
// reaching into the game's types.

#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// The id of the popup on top of the popup stack, or "none".
std::string PopupOnTop(engine::World& world);

struct ShownAnswer {
  engine::GameObject* button = nullptr;
  bool correct = false;
  bool hinted = false;  // the hint hand shows over it
};
// The answer buttons shown now, in the order the row made them.
std::vector<ShownAnswer> ShownAnswers(engine::World& world);

// How a player gives each answer of the things in the scene that take one now (tap a
// thing, drag a cover aside, drag a thing onto another, tap a word of the question): a
// press on `press`, and for a drag a release at the world point `release`.
struct SceneAnswer {
  engine::GameObject* press = nullptr;
  bool correct = false;
  bool drag = false;
  engine::Vector3 release;
};
std::vector<SceneAnswer> SceneAnswers(engine::World& world);

// Where the player is, for reports: "level 3 stage 2" for the level being played, or
// empty when none is.
std::string LevelShown(engine::World& world);

// Sets a bool value asset from "true"/"false", an int value or persisted int from a
// whole number; false with the reason when the asset is none of these or the text does
// not fit it.
bool SetValueAsset(engine::World& world, const std::string& path, const std::string& text, std::string& error);

}  // namespace game
