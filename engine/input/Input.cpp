/*
 * Collects pointer, key and wheel events as they arrive and turns them into state that can be
 * polled per frame. The Queue methods only append to queue_, or to scheduled_ for the later steps
 * of a drag. ProcessFrame, hooked into the world's input phase, gathers what is due into batch_
 * and passes it to Apply, which updates the held state and this frame's edges and then forwards
 * pointer and wheel events to the sink.
 */
#include "engine/input/Input.h"

#include <iterator>
#include <memory>

#include "engine/core/World.h"

namespace engine {

Input& Input::Of(World& world) { return world.Get<Input>(); }

void Input::Install(World& world) {
  // A second hook would run the step twice a frame, and the second run would clear the edges the
  // first had just set.
  if (world.TryGet<Input>()) return;
  world.Install<Input>(std::make_unique<Input>());
  world.AddPhaseHook(FramePhase::Input, [&world] { Of(world).ProcessFrame(); });
}

void Input::QueuePointerDown(Vector2 p) { queue_.push_back({Event::Kind::PointerDown, p, KeyCode::None, {}}); }
void Input::QueuePointerUp(Vector2 p) { queue_.push_back({Event::Kind::PointerUp, p, KeyCode::None, {}}); }
void Input::QueuePointerMove(Vector2 p) { queue_.push_back({Event::Kind::PointerMove, p, KeyCode::None, {}}); }
void Input::QueueKeyDown(KeyCode key) { queue_.push_back({Event::Kind::KeyDown, {}, key, {}}); }
void Input::QueueKeyUp(KeyCode key) { queue_.push_back({Event::Kind::KeyUp, {}, key, {}}); }
void Input::QueueScroll(Vector2 p, Vector2 delta) { queue_.push_back({Event::Kind::Scroll, p, KeyCode::None, delta}); }

void Input::QueueDrag(Vector2 from, Vector2 to, int moves) {
  using K = Event::Kind;
  if (moves <= 0) {
    QueuePointerMove(to);
    QueuePointerDown(to);
    QueuePointerUp(to);
    return;
  }
  QueuePointerMove(from);
  QueuePointerDown(from);
  // Keep the frame order even when an earlier gesture is still running.
  auto at = [&](uint64_t frame, Event e) {
    // Searching from the back puts an event after those already set for its frame, so the release
    // follows the last move. With frame_ at 10 and moves 2, the press lands in frame 11, the moves
    // in 12 and 13, the release in 13.
    auto it = scheduled_.end();
    while (it != scheduled_.begin() && std::prev(it)->frame > frame) --it;
    scheduled_.insert(it, Scheduled{frame, e});
  };
  for (int k = 1; k <= moves; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(moves);
    const Vector2 p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    // frame_ + 1 is the frame the press lands in.
    at(frame_ + 1 + static_cast<uint64_t>(k), {K::PointerMove, p, KeyCode::None, {}});
  }
  at(frame_ + 1 + static_cast<uint64_t>(moves), {K::PointerUp, to, KeyCode::None, {}});
}

void Input::Block(const void* owner) {
  blockers_.insert(owner);
  unblocking_.erase(owner);
}

// Only marks the owner; it stays in blockers_ until the next ProcessFrame, and a Block before then
// cancels the removal.
void Input::Unblock(const void* owner) {
  if (blockers_.count(owner)) unblocking_.insert(owner);
}

void Input::ProcessFrame() {
  ++frame_;
  for (const void* owner : unblocking_) blockers_.erase(owner);
  unblocking_.clear();
  pointerDown_ = pointerUp_ = false;
  scrollDelta_ = {};
  keysDown_.clear();
  keysUp_.clear();
  batch_.clear();
  // Scheduled drag steps that are due go ahead of the events in queue_.
  size_t due = 0;
  while (due < scheduled_.size() && scheduled_[due].frame <= frame_) batch_.push_back(scheduled_[due++].event);
  if (due) scheduled_.erase(scheduled_.begin(), scheduled_.begin() + static_cast<long>(due));
  batch_.insert(batch_.end(), queue_.begin(), queue_.end());
  queue_.clear();
  // A sink may queue more; that waits for the next frame. Index, since Apply may grow queue_ only.
  for (size_t i = 0; i < batch_.size(); ++i) Apply(batch_[i]);
}

void Input::Apply(const Event& e) {
  using K = Event::Kind;
  switch (e.kind) {
    case K::PointerDown:
      pointer_ = e.position;
      // A repeated press still moves pointer_ but returns before reaching the sink.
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
    case K::Scroll:
      pointer_ = e.position;
      scrollDelta_ = scrollDelta_ + e.scrollDelta;
      break;
    case K::KeyDown: {
      const int k = static_cast<int>(e.key);
      // insert reports false for a key already held, so a repeat makes no new edge.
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
