#pragma once
// The UI, input and 2D render parts of the engine: type registration and per-world setup.

namespace engine {

class World;

// Registers the UI, input and render types (and the engine core they build on). Idempotent.
void RegisterUiTypes();

// Sets up a world for UI: {"sprite": path} references, the input step with pointer
// dispatch to UI handlers, canvases following the screen, and the layout step (at the
// start of the render phase, so everything a frame changed is laid out before it is
// drawn). Calling it again does nothing.
void InstallUi(World& world);

}  // namespace engine
