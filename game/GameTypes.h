#pragma once

namespace game {

// Registers every game type with the registry; the engine's must be registered first
// (a std::logic_error says so otherwise). Idempotent.
void RegisterGameTypes();

}  // namespace game
