#include "engine/ui/UiTypes.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneDrawable.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EnhancedScroller.h"
#include "engine/ui/EnhancedScrollerCellView.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutRegistry.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
struct UiInstalled {
  bool done = false;
};

void RegisterAll(Registry& r) {
  Sprite::Register(r);
  Camera::Register(r);
  SceneDrawable::Register(r);
  SpriteRenderer::Register(r);
  Canvas::Register(r);
  CanvasScaler::Register(r);
  CanvasGroup::Register(r);
  Graphic::Register(r);
  Image::Register(r);
  Text::Register(r);
  RectMask2D::Register(r);
  Button::Register(r);
  LayoutController::Register(r);
  HorizontalLayoutGroup::Register(r);
  EnhancedScrollerCellView::Register(r);
  EnhancedScroller::Register(r);
}
}  // namespace

void RegisterUiTypes() {
  // Called from RegisterEngineTypes, after the core types it builds on.
  Registry::Get().Once("engine.ui", RegisterAll);
}

void InstallUi(World& world) {
  auto& state = world.Statics<UiInstalled>();
  if (state.done) return;
  state.done = true;
  Sprite::RegisterResourceKind(world);
  // Before the input step, so Update code and the pointer see canvases over this frame's
  // screen (a handful of canvases; nothing moves when the screen did not change).
  world.AddPhaseHook(FramePhase::Input, [&world] { LayoutRegistry::Of(world).PlaceCanvases(); });
  EventSystem::Install(world);
  // Layout runs before the engine reports rect size changes, so they arrive in the same frame.
  world.AddPhaseHook(FramePhase::Layout, [&world] { LayoutRegistry::Of(world).Run(); });
}

}  // namespace engine
