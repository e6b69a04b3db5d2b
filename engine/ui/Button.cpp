#include "engine/ui/Button.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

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
      .Field("onClick", &Button::onClick_)
      .Method("set_interactable", &Button::SetInteractable);
}

}  // namespace engine
