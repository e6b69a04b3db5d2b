/*
 * Points a canvas at the world's main camera on three occasions: in Reset, whenever the component
 * is enabled, and once more shortly after Start. Reset also sets the render mode and scaling,
 * which the later bindings leave alone.
 */
#include "game/UI/Canvas/CanvasPortraitGame.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"

void CanvasPortraitGame::Register(engine::Registry& r) {
  r.Add<CanvasPortraitGame, engine::Component>("CanvasPortraitGame")
      .Field("canvas", &CanvasPortraitGame::canvas)
      .Field("canvasScaler", &CanvasPortraitGame::canvasScaler);
}

void CanvasPortraitGame::Reset() {
  // An object without a canvas skips this half, and the scaler below is still set up.
  canvas = engine::Ref<engine::Canvas>(GetComponent<engine::Canvas>());
  if (canvas) {
    const std::string layer = canvas->sortingLayerName();
    canvas->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceCamera);
    BindMainCamera();
    canvas->SetSortingLayerName(layer);  // choosing the camera must not move the canvas to another layer
  }
  canvasScaler = engine::Ref<engine::CanvasScaler>(GetComponent<engine::CanvasScaler>());
  if (canvasScaler) {
    canvasScaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    canvasScaler->SetReferenceResolution({1242, 2208});
    canvasScaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
  }
}

// Asks for the main camera afresh on each call, so a replaced camera is picked up by the next
// binding.
void CanvasPortraitGame::BindMainCamera() {
  if (canvas) canvas->SetWorldCamera(engine::Camera::main(world()));
}

void CanvasPortraitGame::OnEnable() { BindMainCamera(); }

void CanvasPortraitGame::Start() { StartRoutine(BindCameraLater()); }

engine::Routine CanvasPortraitGame::BindCameraLater() {
  // The main camera of a scene that is still arriving may come after this canvas.
  co_await engine::WaitForSeconds{0.02f};
  BindMainCamera();
}
