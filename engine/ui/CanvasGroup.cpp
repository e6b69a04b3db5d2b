/*
 * Combines the canvas groups found on an object and above it, and applies a group's fade while
 * drawing. The static queries share one walk, ForEachGroup: the alpha query multiplies its way up,
 * while the two permission queries return the group's flag to the walk, so a refusal ends the
 * climb. Drawing takes another path, pushing alpha in BeginDraw and popping it in EndDraw, which
 * must stay paired.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/TypeMarks.h"

namespace engine {

namespace {
// Visits the enabled groups that apply to `go`, nearest first; `fn` returns false to stop.
template <class Fn>
void ForEachGroup(const GameObject* go, Fn&& fn) {
  // A null object visits no group, leaving the callers' starting values: alpha 1 and permission
  // granted.
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (const auto& c : t->gameObject()->components()) {
      // The mark stands in for a dynamic_cast; the unchecked static_cast below relies on it.
      if (!TypeMarks::Has(*c, TypeMarks::kCanvasGroup)) continue;
      auto* g = static_cast<const CanvasGroup*>(c.get());
      if (!g->isActiveAndEnabled()) continue;
      // The visitor runs before the ignore flag is read, so a group that ignores its parents still
      // counts itself. With alpha 0.5 under a parent at 0.5, GroupAlpha gives 0.25, or 0.5 if the
      // lower group ignores parents.
      if (!fn(*g) || g->ignoreParentGroups()) stop = true;
    }
    if (stop) return;
  }
}
}  // namespace

void CanvasGroup::BeginDraw(RenderContext& ctx) { ctx.PushAlpha(alpha_, ignoreParentGroups_); }

void CanvasGroup::EndDraw(RenderContext& ctx) { ctx.PopAlpha(); }

float CanvasGroup::GroupAlpha(const GameObject* go) {
  float a = 1;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    a *= mathf::Clamp01(g.alpha());
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts(); });
  return ok;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.interactable(); });
  return ok;
}

void CanvasGroup::Register(Registry& r) {
  r.Add<CanvasGroup, Component>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha_)
      .Field("interactable", &CanvasGroup::interactable_)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_)
      .Method("set_alpha", &CanvasGroup::SetAlpha)
      .Method("set_interactable", &CanvasGroup::SetInteractable)
      .Method("set_blocksRaycasts", &CanvasGroup::SetBlocksRaycasts)
      .Method("set_ignoreParentGroups", &CanvasGroup::SetIgnoreParentGroups);
}

}  // namespace engine
