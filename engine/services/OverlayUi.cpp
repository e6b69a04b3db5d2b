/*
 * Assembles simple overlay screens from UI objects. A root canvas comes first, then rectangles
 * placed as shares of their parent, with fills, labels and buttons built on those rectangles.
 * Nothing is kept here: the world creates the objects, and callers hold the returned pointers.
 */
#include "engine/services/OverlayUi.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

GameObject* OverlayUi::MakeRoot(World& world, const std::string& name, int sortingOrder) {
  GameObject* root = world.CreateGameObject(name, nullptr, /*rectTransform*/ true);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
  canvas->SetSortingOrder(sortingOrder);
  canvas->UpdateScreenPlacement();
  world.DontDestroyOnLoad(root);
  return root;
}

// With the anchors at the two corners and a zero size delta, the rectangle is exactly the anchored
// span and follows its parent's size. From {0.25, 0} to {0.75, 0.5} in an 800 by 600 parent it
// covers 400 by 300.
GameObject* OverlayUi::AddRect(World& world, GameObject* parent, const std::string& name, Vector2 min, Vector2 max) {
  GameObject* go = world.CreateGameObject(name, parent ? parent->transform() : nullptr, /*rectTransform*/ true);
  // The cast relies on the object having been created with a RectTransform.
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetAnchorMin(min);
  rt->SetAnchorMax(max);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({0, 0});
  rt->SetSizeDelta({0, 0});
  return go;
}

Image* OverlayUi::AddFill(GameObject* go, Color color, bool takesPointer) {
  auto* image = go->AddComponent<Image>();
  image->SetColor(color);
  image->SetRaycastTarget(takesPointer);
  return image;
}

Text* OverlayUi::AddLabel(World& world, GameObject* parent, const std::string& name, const std::string& text,
                          float heightShare, Color color, Vector2 min, Vector2 max) {
  GameObject* go = AddRect(world, parent, name, min, max);
  auto* label = go->AddComponent<Text>();
  label->SetText(text);
  label->SetColor(color);
  // Keeps the text out of pointer hits, so a tap on a caption goes to the button's fill behind it.
  label->SetRaycastTarget(false);
  label->SetAlignment(TextAnchor::MiddleCenter);
  // A share of 0.022 gives 24 on a screen 1080 high; on one 300 high it gives 7, raised to the
  // minimum of 8. The size is fixed here and does not follow later screen changes.
  label->SetFontSize(std::max(8, static_cast<int>(std::lround(world.ScreenSize().y * heightShare))));
  return label;
}

Button* OverlayUi::AddButton(World& world, GameObject* parent, const std::string& name, const std::string& caption,
                             Vector2 min, Vector2 max, Color fill, std::function<void()> onClick) {
  GameObject* go = AddRect(world, parent, name, min, max);
  // The fill takes the pointer, giving the button an area that can be tapped.
  AddFill(go, fill, true);
  auto* button = go->AddComponent<Button>();
  button->onClick().AddListener(std::move(onClick));
  if (!caption.empty()) AddLabel(world, go, "Label", caption, 0.022f, Color(1, 1, 1, 1));
  return button;
}

}  // namespace engine
