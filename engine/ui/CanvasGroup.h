#pragma once
// Fades, and switches off input for, a whole subtree at once. Groups nest: alpha
// multiplies and both flags must allow, up to a group that ignores its parent groups.

#include "engine/core/Component.h"
#include "engine/render/ICanvasDrawable.h"

namespace engine {

class Registry;
class GameObject;

class CanvasGroup : public Component, public ICanvasDrawable {
 public:
  static void Register(Registry& r);

  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

  // The combined effect of every enabled group on `go` and its ancestors.
  static float GroupAlpha(const GameObject* go);  // product of alphas, each clamped to 0..1
  static bool AllowsRaycasts(const GameObject* go);
  static bool AllowsInteraction(const GameObject* go);

  // Fades what is drawn below it.
  void BeginDraw(RenderContext& ctx) override;
  void EndDraw(RenderContext& ctx) override;

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
