#pragma once

namespace engine {
class World;
}

namespace game {

// Once per launch, after the first scene's objects exist and before the first frame:
// the global services are created from their authored templates, in a fixed order.
void RunStartupHooks(engine::World& world);

}  // namespace game
