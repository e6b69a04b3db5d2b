#pragma once

namespace game {

// Registers every game type with the registry (after the engine's). Idempotent.
void RegisterGameTypes();

}  // namespace game
