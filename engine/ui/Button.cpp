#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Button::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

void Button::SetInteractable(bool v) {
  interactable_ = v;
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
      .Method("set_interactable", &Button::SetInteractable);
}

}  // namespace engine
