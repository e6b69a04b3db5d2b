/*
 * Turns pointer clicks and calls from code into onClick, and keeps the target graphic's tint in
 * step with the button's own flag. Both kinds of click end in Press, which holds the conditions,
 * so neither can skip them. The tint is set on enable and by SetInteractable, and taken back on
 * disable. Register also adds a content check that measures the button's authored rectangle
 * against the reference screen.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/TextFormat.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/AuthoredScreenRect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Button::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

void Button::SetInteractable(bool v) {
  interactable_ = v;
  // While the button is disabled only the flag changes; OnEnable calls ShowState and so catches up
  // with the tint.
  if (isActiveAndEnabled()) ShowState();
}

Graphic* Button::TargetGraphic() const {
  if (Graphic* g = targetGraphic_.Get()) return g;
  return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

// Only the button's own flag shows: a canvas group fading a popup in or out blocks
// clicks for a moment, and greying its buttons for that moment would flicker.
void Button::ShowState() {
  if (transition_ != Transition::ColorTint) return;
  if (Graphic* g = TargetGraphic()) g->SetStateTint(interactable_ ? Color() : disabledColor_);
}

void Button::OnDisable() {
  if (transition_ != Transition::ColorTint) return;
  // Puts back the colour ShowState gives an interactable button, since the graphic may sit on
  // another object that stays visible and would otherwise keep the disabled tint.
  if (Graphic* g = TargetGraphic()) g->SetStateTint(Color());
}

void Button::OnPointerClick(const PointerEventData& eventData) {
  if (eventData.button != 0) return;
  Press();
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick_.Invoke();
}

void Button::Register(Registry& r) {
  r.Add<Button, Component>("Button")
      .Field("interactable", &Button::interactable_)
      .Field("transition", &Button::transition_)
      .Field("targetGraphic", &Button::targetGraphic_)
      .Field("disabledColor", &Button::disabledColor_)
      .Field("onClick", &Button::onClick_)
      .Method("set_interactable", &Button::SetInteractable)
      .Check([](const Button& b, CheckContext& ctx) {
        // A button the reference screen does not show cannot be tapped there.
        const RectTransform* rect = RectTransform::Of(b.transform());
        const Vector2 screen = ctx.referenceScreen();
        const std::optional<Rect> at = rect ? AuthoredScreenRect(*rect, screen) : std::nullopt;
        // No rectangle means the placement can't be judged, for instance under a world-space
        // canvas, so nothing is reported. On an 800 x 600 screen a button 100 wide at x 750 ends
        // at 850, beyond 800.5, and is an error.
        if (!at || IsInsideScreen(*at, screen)) return;
        ctx.Error("", "the button \"" + b.gameObject()->name() + "\" is " + text::FormatFloat(at->width) + " x " +
                          text::FormatFloat(at->height) + " at " + text::FormatFloat(at->x) + ", " +
                          text::FormatFloat(at->y) + ", outside the reference screen " + text::FormatFloat(screen.x) +
                          " x " + text::FormatFloat(screen.y) + ": it cannot be tapped");
      });
}

}  // namespace engine
