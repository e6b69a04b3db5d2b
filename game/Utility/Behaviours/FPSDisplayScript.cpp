/*
 * Update counts frames against the time since the level loaded, and OnGUI draws the last finished
 * count, so the number on screen changes only when a window of just over one second closes.
 */
#include "game/Utility/Behaviours/FPSDisplayScript.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

void FPSDisplayScript::Register(engine::Registry& r) {
  r.Add<FPSDisplayScript, engine::Component>("FPSDisplayScript").Field("textStyle", &FPSDisplayScript::textStyle);
}

void FPSDisplayScript::Start() { timeA = world().time().timeSinceLevelLoad; }

void FPSDisplayScript::Update() {
  // Includes the current frame, so the frame that closes a window is counted in it and the next
  // window starts from 0.
  const int count = fps + 1;
  const float now = world().time().timeSinceLevelLoad;
  if (now - timeA > 1.0f) {
    lastFPS = count;
    timeA = now;
    fps = 0;
  } else {
    fps = count;
  }
}

void FPSDisplayScript::OnGUI() {
  const float height = world().ScreenSize().y;
  // Dividing by 1.08 keeps the label near the bottom: a height of 1080 puts it at y = 1000.
  engine::ImmediateGui::Of(world()).Label({100, height / 1.08f, 60, 60}, std::to_string(lastFPS), textStyle);
}
