/*
 * Ties a controller's enabled life to the layout registry and turns change notices into at most
 * one queued entry, since dirty_ stays set until the registry's Run takes the entry up.
 */
#include "engine/ui/LayoutController.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/LayoutRegistry.h"

namespace engine {

void LayoutController::SetLayoutDirty() {
  // While laying_ is set, notices come from this controller's own SetLayout, and heeding them
  // would queue it again.
  if (dirty_ || laying_ || !registry_) return;
  dirty_ = true;
  registry_->MarkDirty(this);
  // What this controller asks of its parent may change with it.
  if (RectTransform* rt = rectTransform()) rt->SetLayoutDirty();
}

void LayoutController::OnEnable() {
  RectTransform* rt = rectTransform();
  if (!rt) return;  // nothing to lay out in
  registry_ = &LayoutRegistry::Of(world());
  registry_->Add(this);
  rt->SetLayoutSink(this);
  // Needs registry_ set, or it would return early.
  SetLayoutDirty();
}

void LayoutController::OnDisable() {
  if (!registry_) return;
  registry_->Remove(this);
  registry_ = nullptr;
  dirty_ = false;
  if (RectTransform* rt = rectTransform()) {
    if (rt->layoutSink() == this) rt->SetLayoutSink(nullptr);
    rt->SetLayoutDirty();
  }
}

void LayoutController::Register(Registry& r) { r.Add<LayoutController, Component>("LayoutController"); }

}  // namespace engine
