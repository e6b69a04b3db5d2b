/*
 * Resolves a UI rectangle by hand, from anchors, offsets and the canvas scale. AuthoredScreenRect
 * climbs from the rectangle to the topmost one above it, takes the scale from the canvas there,
 * then descends again, resolving each rectangle inside its parent's. The arithmetic runs in canvas
 * units and becomes pixels only at the end. IsInsideScreen can then judge the result against the
 * same screen size.
 */
#include "engine/ui/AuthoredScreenRect.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ILayoutController.h"

namespace engine {

namespace {
bool HasLayoutGroup(const GameObject* go) {
  for (auto& c : go->components())
    if (dynamic_cast<const ILayoutController*>(c.get())) return true;
  return false;
}
}  // namespace

std::optional<Rect> AuthoredScreenRect(const RectTransform& rect, Vector2 screen) {
  std::vector<const RectTransform*> chain;  // this one up to the topmost rect
  for (const RectTransform* r = &rect; r; r = RectTransform::Of(r->parent())) chain.push_back(r);
  const RectTransform* top = chain.back();
  const Canvas* canvas = top->gameObject()->GetComponent<Canvas>();
  if (!canvas || canvas->renderMode() == Canvas::RenderMode::WorldSpace) return std::nullopt;
  float factor = canvas->scaleFactor();
  if (const auto* scaler = top->gameObject()->GetComponent<CanvasScaler>()) factor = scaler->ComputeScaleFactor(screen);
  // Written as a negation so that a NaN factor is refused along with zero and negative ones.
  if (!(factor > 0)) return std::nullopt;
  // In canvas units; the canvas covers the screen.
  Rect r{0, 0, screen.x / factor, screen.y / factor};
  // Starts one below the topmost rectangle, which is the whole screen already. At 1920 x 1080 and
  // factor 2 that is 960 x 540; a 200 x 100 child anchored and pivoted at the centre, without
  // offset, lands at 380, 220 and returns as 760, 440, sized 400 x 200.
  for (size_t i = chain.size() - 1; i-- > 0;) {
    const RectTransform& t = *chain[i];
    if (HasLayoutGroup(t.parent()->gameObject())) continue;  // the group places it inside itself
    const Vector2 aMin = t.anchorMin(), aMax = t.anchorMax(), pivot = t.pivot(), size = t.sizeDelta();
    const float w = r.width * (aMax.x - aMin.x) + size.x;
    const float h = r.height * (aMax.y - aMin.y) + size.y;
    const float px = r.x + r.width * (aMin.x + (aMax.x - aMin.x) * pivot.x) + t.anchoredPosition().x;
    const float py = r.y + r.height * (aMin.y + (aMax.y - aMin.y) * pivot.y) + t.anchoredPosition().y;
    r = {px - pivot.x * w, py - pivot.y * h, w, h};
  }
  return Rect{r.x * factor, r.y * factor, r.width * factor, r.height * factor};
}

bool IsInsideScreen(const Rect& r, Vector2 screen) {
  constexpr float kSlack = 0.5f;
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return false;
  if (!(r.width > 0 && r.height > 0)) return false;
  return r.x >= -kSlack && r.y >= -kSlack && r.x + r.width <= screen.x + kSlack && r.y + r.height <= screen.y + kSlack;
}

}  // namespace engine
