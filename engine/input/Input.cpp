#include "engine/input/Input.h"

#include "engine/core/World.h"

namespace engine {

Input& Input::Of(World& world) { return world.Statics<Input>(); }

void Input::Install(World& world) {
  Input& input = Of(world);
  if (input.installed_) return;
  input.installed_ = true;
  world.AddPhaseHook(FramePhase::Input, [&world] { Of(world).ProcessFrame(); });
}

void Input::QueuePointerDown(Vector2 p) { queue_.push_back({Event::Kind::PointerDown, p, KeyCode::None}); }
void Input::QueuePointerUp(Vector2 p) { queue_.push_back({Event::Kind::PointerUp, p, KeyCode::None}); }
void Input::QueuePointerMove(Vector2 p) { queue_.push_back({Event::Kind::PointerMove, p, KeyCode::None}); }
void Input::QueueKeyDown(KeyCode key) { queue_.push_back({Event::Kind::KeyDown, {}, key}); }
void Input::QueueKeyUp(KeyCode key) { queue_.push_back({Event::Kind::KeyUp, {}, key}); }

void Input::ProcessFrame() {
  pointerDown_ = pointerUp_ = false;
  keysDown_.clear();
  keysUp_.clear();
  std::vector<Event> batch;
  batch.swap(queue_);
  for (const Event& e : batch) Apply(e);
}

void Input::Apply(const Event& e) {
  using K = Event::Kind;
  switch (e.kind) {
    case K::PointerDown:
      pointer_ = e.position;
      if (pointerHeld_) return;
      pointerHeld_ = pointerDown_ = true;
      break;
    case K::PointerUp:
      pointer_ = e.position;
      if (!pointerHeld_) return;
      pointerHeld_ = false;
      pointerUp_ = true;
      break;
    case K::PointerMove:
      pointer_ = e.position;
      break;
    case K::KeyDown: {
      const int k = static_cast<int>(e.key);
      if (keysHeld_.insert(k).second) keysDown_.insert(k);
      return;
    }
    case K::KeyUp: {
      const int k = static_cast<int>(e.key);
      if (keysHeld_.erase(k)) keysUp_.insert(k);
      return;
    }
  }
  if (sink_) sink_(e);
}

}  // namespace engine
