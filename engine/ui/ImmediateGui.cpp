/*
 * Hands out pooled text objects in call order: the first Label call of a pass takes the first
 * pooled label, the second takes the next, and a new one is made when the pool runs out. A label
 * is therefore tied to its place in that order, not to its text. The render phase hook starts each
 * pass by hiding what the previous one left unclaimed.
 */
#include "engine/ui/ImmediateGui.h"

#include <memory>

#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/reflect/Codec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine {

void GuiStyle::Describe(RecordBuilder<GuiStyle>& b) {
  b.Field("fontSize", &GuiStyle::fontSize).Field("color", &GuiStyle::color).Field("alignment", &GuiStyle::alignment);
}

namespace {
constexpr int kGuiSortingOrder = 32000;  // over every authored canvas
}  // namespace

// The hook captures this, so the object must stay at its address for as long as the world can run
// the hook; Of hands it to the world to own.
ImmediateGui::ImmediateGui(World& world) : world_(world) {
  // The render phase comes just before the OnGUI pass of every frame.
  world.AddPhaseHook(FramePhase::Render, [this] { BeginPass(); });
}

ImmediateGui& ImmediateGui::Of(World& world) {
  if (ImmediateGui* gui = world.TryGet<ImmediateGui>()) return *gui;
  return world.Install<ImmediateGui>(std::make_unique<ImmediateGui>(world));
}

void ImmediateGui::BeginPass() {
  // With 5 pooled labels and 3 claimed, indexes 3 and 4 are switched off and the first three stay
  // as they are. This must come before used_ is reset.
  for (size_t i = used_; i < labels_.size(); ++i)
    if (labels_[i] && labels_[i]->gameObject()->activeSelf()) labels_[i]->gameObject()->SetActive(false);
  used_ = 0;
}

void ImmediateGui::Label(Rect screenRect, const std::string& text, const GuiStyle& style) {
  if (!root_) {
    GameObject* root = world_.CreateGameObject("ImmediateGui", nullptr, /*rectTransform*/ true);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(kGuiSortingOrder);
    world_.DontDestroyOnLoad(root);
    root_ = Ref<GameObject>(root);
    labels_.clear();
  }
  if (used_ == labels_.size()) {
    GameObject* go = world_.CreateGameObject("Label", root_->transform(), /*rectTransform*/ true);
    auto* label = go->AddComponent<Text>();
    label->SetRaycastTarget(false);
    labels_.emplace_back(label);
  }
  Text* label = labels_[used_++].Get();
  if (!label) return;
  auto* rt = dynamic_cast<RectTransform*>(label->transform());
  const Vector2 screen = world_.ScreenSize();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  // Anchors and pivot sit at the bottom left, so y is turned over. On a screen 1080 high, a
  // rectangle at y 10 with height 30 gets its lower edge at 1040.
  rt->SetAnchoredPosition({screenRect.x, screen.y - screenRect.y - screenRect.height});
  rt->SetSizeDelta({screenRect.width, screenRect.height});
  label->SetText(text);
  label->SetFontSize(style.fontSize);
  label->SetColor(style.color);
  label->SetAlignment(style.alignment);
  if (!label->gameObject()->activeSelf()) label->gameObject()->SetActive(true);
}

std::vector<const Text*> ImmediateGui::shown() const {
  std::vector<const Text*> out;
  for (const auto& l : labels_)
    if (l && l->gameObject()->activeInHierarchy()) out.push_back(l.Get());
  return out;
}

}  // namespace engine
