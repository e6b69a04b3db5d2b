#pragma once
// Builds the small screens that services put over the game (the ad overlay, the banner,
// the permission prompt) out of ordinary UI objects, so they draw and take the pointer
// like any other canvas. Positions are shares of the parent rectangle; an overlay
// canvas's units are screen pixels.

#include <functional>
#include <string>

#include "engine/base/Math.h"

namespace engine {

class Button;
class GameObject;
class Image;
class Text;
class World;

class OverlayUi {
 public:
  // A screen-space overlay canvas above every authored one, kept across scene changes.
  static GameObject* MakeRoot(World& world, const std::string& name, int sortingOrder);
  // A child rectangle spanning [min, max] of its parent (shares, origin lower left).
  static GameObject* AddRect(World& world, GameObject* parent, const std::string& name, Vector2 min, Vector2 max);
  static Image* AddFill(GameObject* go, Color color, bool takesPointer);
  // A centred label; the font size is a share of the screen height.
  static Text* AddLabel(World& world, GameObject* parent, const std::string& name, const std::string& text,
                        float heightShare, Color color, Vector2 min = {0, 0}, Vector2 max = {1, 1});
  // A filled rectangle with a centred caption that runs `onClick` when tapped.
  static Button* AddButton(World& world, GameObject* parent, const std::string& name, const std::string& caption,
                           Vector2 min, Vector2 max, Color fill, std::function<void()> onClick);
};

}  // namespace engine
