#pragma once
// A clickable control: a click on its object (or on a child without a click handler of
// its own) runs onClick, provided the button is interactable and so is every canvas
// group above it.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/input/IPointerClickHandler.h"

namespace engine {

class Registry;

class Button : public Component, public IPointerClickHandler {
 public:
  static void Register(Registry& r);

  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  // Interactable itself and allowed by the enclosing canvas groups.
  bool IsInteractable() const;

  // Authored bindings plus listeners added at run time.
  CallbackList<>& onClick() { return onClick_; }
  const CallbackList<>& onClick() const { return onClick_; }

  void OnPointerClick(const PointerEventData& eventData) override;
  // A click from code or authored callbacks, under the same conditions as a pointer click.
  void Press();

 private:
  bool interactable_ = true;
  CallbackList<> onClick_;
};

}  // namespace engine
