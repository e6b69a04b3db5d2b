#pragma once
// A clickable control: a click on its object (or on a child without a click handler of
// its own) runs onClick, provided the button is interactable and so is every canvas
// group above it. With the colour-tint transition a button that is not interactable
// draws its target graphic tinted by disabledColor.

#include "engine/base/Math.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/reflect/Codec.h"

namespace engine {

class Registry;
class Graphic;

class Button : public Component, public IPointerClickHandler {
 public:
  static void Register(Registry& r);

  enum class Transition { None = 0, ColorTint = 1 };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool v);
  // Interactable itself and allowed by the enclosing canvas groups.
  bool IsInteractable() const;

  Transition transition() const { return transition_; }
  Color disabledColor() const { return disabledColor_; }
  // The graphic the transition tints: the authored one, else a graphic on this object.
  Graphic* TargetGraphic() const;

  // Authored bindings plus listeners added at run time.
  CallbackList<>& onClick() { return onClick_; }
  const CallbackList<>& onClick() const { return onClick_; }

  void OnEnable() override { ShowState(); }
  void OnDisable() override;
  void OnPointerClick(const PointerEventData& eventData) override;
  // A click from code or authored callbacks, under the same conditions as a pointer click.
  void Press();

 private:
  void ShowState();

  bool interactable_ = true;
  Transition transition_ = Transition::None;
  Ref<Graphic> targetGraphic_;
  // The usual grey, half see-through.
  Color disabledColor_{0.784f, 0.784f, 0.784f, 0.502f};
  CallbackList<> onClick_;
};

template <>
struct EnumNames<Button::Transition> {
  static constexpr bool defined = true;
  static constexpr std::pair<const char*, Button::Transition> names[] = {{"None", Button::Transition::None},
                                                                         {"ColorTint", Button::Transition::ColorTint}};
};

}  // namespace engine
