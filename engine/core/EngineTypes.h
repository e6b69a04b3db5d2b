#pragma once

namespace engine {

// Registers the engine's own types (objects, transforms, UI, audio...). Idempotent.
void RegisterEngineTypes();

}  // namespace engine
