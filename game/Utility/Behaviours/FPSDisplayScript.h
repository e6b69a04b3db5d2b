#pragma once
// Counts the frames of each second and shows the last count in an immediate-mode label.

#include "engine/core/Component.h"
#include "engine/ui/ImmediateGui.h"

class FPSDisplayScript : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void Start() override;
  void Update() override;
  void OnGUI() override;

  float timeA = 0;
  int fps = 0;
  int lastFPS = 0;
  engine::GuiStyle textStyle;
};
