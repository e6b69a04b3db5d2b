#pragma once
// A UI canvas for portrait play: drawn by the main camera, scaled from a fixed
// reference resolution so the whole reference area stays visible on any screen shape,
// and kept bound to the current main camera (a newly loaded scene brings its own).

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

class CanvasPortraitGame : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  // The authoring-time setup: takes the canvas and scaler of this object and sets them
  // up for portrait play. Authored canvases carry the result as data.
  void Reset();

  void OnEnable() override;
  void Start() override;

  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::CanvasScaler> canvasScaler;

 private:
  engine::Routine BindCameraLater();
  void BindMainCamera();
};
