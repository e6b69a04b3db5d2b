#pragma once
// Per-world time values, as components read them.

namespace engine {

struct Time {
  float time = 0;  // scaled game time
  float unscaledTime = 0;
  float realtimeSinceStartup = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float timeSinceLevelLoad = 0;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  int targetFrameRate = -1;
  // Higher precision twins used for scheduling.
  double timeD = 0, unscaledTimeD = 0, realtimeD = 0, levelLoadTimeD = 0;
};

}  // namespace engine
