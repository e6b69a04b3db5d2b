#pragma once

namespace engine {

class World;

// Registers the engine's own types (objects, transforms, UI, audio...). Idempotent.
void RegisterEngineTypes();
// Installs the engine's extensions on a world: input and layout hooks, the sprite and
// clip resource kinds, the audio backend.
void InstallEngine(World& world);

}  // namespace engine
