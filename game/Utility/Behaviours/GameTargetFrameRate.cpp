/*
 * Passes the authored frame rate to the world in Start, so changing the field later has no effect
 * by itself.
 */
#include "game/Utility/Behaviours/GameTargetFrameRate.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

void GameTargetFrameRate::Register(engine::Registry& r) {
  r.Add<GameTargetFrameRate, engine::Component>("GameTargetFrameRate")
      .Field("_targetFrameRate", &GameTargetFrameRate::_targetFrameRate);
}

void GameTargetFrameRate::Start() { world().SetTargetFrameRate(_targetFrameRate); }
