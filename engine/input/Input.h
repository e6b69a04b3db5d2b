#pragma once
// Pointer and key input of one world. A backend (the window, a player script, a test)
// queues events at any time; the frame's input step applies them in order to the polled
// state and hands each pointer event on to the UI. "Down this frame" and "up this frame"
// hold for exactly the frame whose input step saw the event.
//
// Screen positions are pixels with the origin at the lower-left corner, y up.
//
// Scripts and tests can lay out a gesture over several frames ahead of time: a drag is a
// press, one move a frame, and a release on the last move's frame.

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

#include "engine/base/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

class World;

class Input {
 public:
  struct Event {
    enum class Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Scroll };
    Kind kind = Kind::PointerMove;
    Vector2 position;             // pointer and wheel events
    KeyCode key = KeyCode::None;  // key events
    Vector2 scrollDelta;          // wheel events: steps, y up is away from the user
  };
  using PointerSink = std::function<void(const Event&)>;

  // The world's input service (std::logic_error when it is not installed).
  static Input& Of(World& world);
  // Installs the service and adds the input step to the world's frame; calling it again
  // does nothing.
  static void Install(World& world);

  void QueuePointerDown(Vector2 screenPixels);
  void QueuePointerUp(Vector2 screenPixels);
  void QueuePointerMove(Vector2 screenPixels);
  void QueueKeyDown(KeyCode key);
  void QueueKeyUp(KeyCode key);
  // One wheel step (or a touchpad swipe) with the pointer at a screen position.
  void QueueScroll(Vector2 screenPixels, Vector2 delta);
  // A drag from `from` to `to`: pressed in the next frame, then moved in `moves` equal
  // steps, one a frame, and released with the last one (moves 0: press and release in
  // one frame at `to`). Later queued events are not held back by it.
  void QueueDrag(Vector2 from, Vector2 to, int moves);
  // Events waiting for a later frame than the next one.
  size_t queuedCount() const { return queue_.size() + scheduled_.size(); }

  // The input step: clears last frame's edges, then applies the queued events in order.
  // A press of a button or key already held and a release of one not held are dropped
  // (key repeat from the OS, a script that lost track). Events queued while this runs
  // wait for the next frame.
  void ProcessFrame();
  // Receives every applied pointer event, after the polled state has taken it in.
  void SetPointerSink(PointerSink sink) { sink_ = std::move(sink); }

  // Button 0 is the primary pointer (left mouse button or the first touch); it is the
  // only button there is.
  bool GetMouseButtonDown(int button) const { return button == 0 && !blocked() && pointerDown_; }
  // Held now, or pressed during this frame (a tap shorter than a frame still counts).
  bool GetMouseButton(int button) const { return button == 0 && !blocked() && (pointerHeld_ || pointerDown_); }
  bool GetMouseButtonUp(int button) const { return button == 0 && !blocked() && pointerUp_; }
  Vector3 mousePosition() const { return Vector3(pointer_); }
  // The wheel steps of this frame, summed.
  Vector2 mouseScrollDelta() const { return blocked() ? Vector2{} : scrollDelta_; }

  bool GetKeyDown(KeyCode key) const { return !blocked() && GetKeyDownUnblocked(key); }
  bool GetKey(KeyCode key) const {
    return !blocked() && (keysHeld_.count(static_cast<int>(key)) != 0 || GetKeyDownUnblocked(key));
  }
  bool GetKeyUp(KeyCode key) const { return !blocked() && keysUp_.count(static_cast<int>(key)) != 0; }
  bool anyKeyDown() const { return !blocked() && (!keysDown_.empty() || pointerDown_); }

  // A screen over the whole game (a full-screen ad) takes all input while it is up: the
  // polled state above reads as nothing pressed, held or moved; pointer events still go
  // to the UI, where that screen lies on top. Lifting a block takes effect at the next
  // input step, so a key pressed in the frame the screen goes away stays with it.
  void Block(const void* owner);
  void Unblock(const void* owner);
  bool blocked() const { return !blockers_.empty(); }
  // The key state as the blocking screen itself reads it.
  bool GetKeyDownUnblocked(KeyCode key) const { return keysDown_.count(static_cast<int>(key)) != 0; }

 private:
  struct Scheduled {
    uint64_t frame;
    Event event;
  };
  void Apply(const Event& e);

  std::vector<Event> queue_;
  std::vector<Event> batch_;          // the frame being applied; kept to reuse its storage
  std::vector<Scheduled> scheduled_;  // in frame order
  uint64_t frame_ = 0;                // input steps run so far
  Vector2 scrollDelta_;
  PointerSink sink_;
  Vector2 pointer_;
  bool pointerHeld_ = false;
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  std::unordered_set<int> keysHeld_, keysDown_, keysUp_;
  std::unordered_set<const void*> blockers_, unblocking_;
};

}  // namespace engine
