/*
 * Shrinks the object on a pointer press and restores it on the click, in both cases only while the
 * button is set and interactable. The handlers work from the resting scale that OnEnable captures.
 */
#include "game/Utility/Behaviours/ButtonScaleClicked.h"

#include "engine/reflect/Registry.h"

void ButtonScaleClicked::Register(engine::Registry& r) {
  r.Add<ButtonScaleClicked, engine::Component>("ButtonScaleClicked")
      .Field("_percentScaleClicked", &ButtonScaleClicked::_percentScaleClicked)
      .Field("_button", &ButtonScaleClicked::_button);
}

void ButtonScaleClicked::OnEnable() { _originScale = transform()->localScale(); }

// Without this, an object disabled while pressed would capture the shrunken scale as its resting
// size on the next enable.
void ButtonScaleClicked::OnDisable() { transform()->SetLocalScale(_originScale); }

void ButtonScaleClicked::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
  if (_button && _button->interactable()) transform()->SetLocalScale(_originScale * _percentScaleClicked);
}

void ButtonScaleClicked::OnPointerClick(const engine::PointerEventData& /*eventData*/) {
  if (_button && _button->interactable()) transform()->SetLocalScale(_originScale);
}
