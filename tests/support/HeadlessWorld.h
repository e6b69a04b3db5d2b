#pragma once
// A world as a headless run gets it: every engine module installed, the content loader
// over `contentRoot` as its scene source, and the headless services (settings in memory,
// recording analytics and URL opener).

#include <filesystem>
#include <utility>

#include "engine/EngineModules.h"
#include "engine/core/World.h"

class HeadlessWorld : public engine::World {
 public:
  explicit HeadlessWorld(std::filesystem::path contentRoot = {}, Options options = {}) : World(std::move(options)) {
    engine::InstallEngine(*this, engine::EngineConfig(std::move(contentRoot)));
  }
};
