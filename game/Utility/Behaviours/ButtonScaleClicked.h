/*
 * Declares a component that takes pointer-down and click events through two separate handler
 * interfaces. The scale factor, the remembered scale and the button reference are public fields of
 * the component.
 */
#pragma once
// A button shrinks a little while pressed and comes back on the click.

#include "engine/core/Component.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/ui/Button.h"

class ButtonScaleClicked : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IPointerClickHandler {
 public:
  static void Register(engine::Registry& r);

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerClick(const engine::PointerEventData& eventData) override;

  // A fraction, not a number out of 100: the default 0.9 means nine tenths.
  float _percentScaleClicked = 0.9f;
  engine::Vector3 _originScale;
  engine::Ref<engine::Button> _button;
};
