#pragma once
// The common base of the engine's layout controllers: registers with the world's layout
// registry while enabled and is marked for the next layout step whenever its rectangle,
// or the list, order, activity or size of its children, may have changed. A subclass
// calls SetLayoutDirty() when one of its own settings changes.
//
// One layout controller per object.

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/ILayoutController.h"

namespace engine {

class LayoutRegistry;
class Registry;

class LayoutController : public Component, public ILayoutController, public LayoutSink {
 public:
  static void Register(Registry& r);
  // Lays this controller out at the next layout step.
  void SetLayoutDirty();
  bool layoutDirty() const { return dirty_; }
  RectTransform* rectTransform() const { return RectTransform::Of(transform()); }

  void OnLayoutInputChanged() override { SetLayoutDirty(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LayoutRegistry;
  LayoutRegistry* registry_ = nullptr;
  bool dirty_ = false;
  bool laying_ = false;  // in its own SetLayout: the children it moves are its own doing
};

}  // namespace engine
