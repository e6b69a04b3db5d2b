#pragma once
// Per-world tween engine: moves one value from where it is to an end value over time.
//
// Timing contract:
// - A tween's clock starts when it is made. It first advances in the next Update call, by
//   that call's full step (so one made from inside a callback during Update waits for the
//   next), except that with a frame clock set, one made during the frame of an Update
//   (before it, in that frame's Update calls of the objects, routines...) waits for the
//   next frame's: the frame's step had passed before it was made, and a 0.5 s tween
//   takes 0.5 s.
// - The delay runs first. When it runs out the getter is called once to sample the start
//   value, and whatever is left of that step already moves the tween; so a tween started
//   later, or by a second play, starts from the value reached by then.
// - Progress is eased with the tween's Ease (Unset: OutQuad) and written through the
//   setter once per Update while the tween runs.
// - At completion the setter receives exactly the end value, then the tween ends (the
//   handle goes inactive, the slot may be reused), then the completion callback runs,
//   once. A zero duration completes in the first Update in which the delay has run out,
//   even when that step is 0.
// - Kill, KillAll and the death of the target end a tween without completing: no final
//   value, no callback. A dead target is noticed at the next Update, before any getter or
//   setter call, so nothing is ever written to a dead object.
// - Tweens already moving go first, group by group (value kind, time mode, ease), each
//   group in order of creation; then those still in their delay, in order of creation,
//   so a start samples what this frame's moves wrote. Getters, setters and completion
//   callbacks may create, kill or KillAll freely while Update runs; a new ease or time
//   mode given to a moving tween from inside Update takes effect at the next Update.
//   Update itself is not re-entrant (a nested call is ignored). Exceptions from them
//   propagate out of Update and leave the engine consistent.
// - Negative or NaN durations, delays and steps count as 0. An empty getter starts the
//   tween at its end value; an empty setter makes it a pure timer.
//
// A tween may also move a value in place (`To(&value, end, duration)`): the target is
// resolved once, and each frame writes it straight, with no call. Such a value must stay
// where it is while the tween runs; a value inside an object goes with SetTarget of that
// object, so the tween drops before the object does.
//
// Storage: handles name slots of a pool of fixed-size chunks with a free list (slots
// never move). A moving tween lives in the group of its value kind, time mode and ease:
// arrays of plain values, one loop per group with the curve inlined, and the setters in
// an array that is only compacted between loops, so a running setter is never moved.
// Update allocates nothing once the arrays have grown to their working size.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

struct ObjectControl;

class TweenEngine {
 public:
  TweenEngine();
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
  Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
  Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
  // Rotations take the shortest way, so they never turn more than 180 degrees.
  Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end, float duration);
  // In place: the start is read from *value when the delay ends; null makes a timer.
  Tween To(float* value, float end, float duration);
  Tween To(Color* value, Color end, float duration);
  Tween To(Vector2* value, Vector2 end, float duration);
  Tween To(Vector3* value, Vector3 end, float duration);
  Tween To(Quaternion* value, Quaternion end, float duration);

  // Steps every tween by scaledDt, or by unscaledDt for those made independent of the
  // time scale.
  void Update(float scaledDt, float unscaledDt);
  // The count of frames the steps belong to (the world's), read as tweens are made and
  // stepped; null for none (each Update call is then a frame of its own).
  void SetFrameClock(const int* frame) { frame_ = frame; }

  // Ends the tween without completing. False (and nothing happens) for a none, finished
  // or stale handle.
  bool Kill(TweenHandle handle);
  void KillAll();

  bool IsActive(TweenHandle handle) const;
  // Tweens neither completed nor killed yet (one whose target died counts until the next
  // Update drops it).
  int ActiveCount() const { return active_; }
  // Grows the pool ahead of time so creating that many tweens allocates no slot storage.
  void Reserve(int count);

  // The options Tween forwards; see Tween.h. Ignored for a handle that is not active.
  void SetDelay(TweenHandle handle, float seconds);
  void SetEase(TweenHandle handle, Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);
  void SetUpdate(TweenHandle handle, bool independentOfTimeScale);
  void OnComplete(TweenHandle handle, std::function<void()> callback);
  void SetTarget(TweenHandle handle, std::shared_ptr<ObjectControl> target);

 private:
  struct Slot;
  struct GroupBase;
  template <class T, bool InPlace>
  struct Group;
  struct Pending {
    std::uint32_t index, generation;
  };
  static constexpr std::uint32_t kNone = 0xffffffffu;

  template <class T>
  Tween Create(std::function<T()> getter, std::function<void(T)> setter, T* value, T end, float duration);
  template <class F>
  bool RunCallback(std::uint32_t index, F&& fn);
  Slot& At(std::uint32_t index) const;
  Slot* Find(TweenHandle handle) const;
  std::uint32_t Acquire();
  bool AdvanceDelay(std::uint32_t index, Slot& slot, float scaled, float unscaled);
  template <class T>
  void Begin(std::uint32_t index, Slot& slot, T from, double elapsed);
  GroupBase& GroupFor(int key);
  void RequestRegroup(std::uint32_t index);
  void Regroup(std::uint32_t index);
  void Release(std::uint32_t index);
  void FinishRelease(std::uint32_t index);

  std::vector<std::unique_ptr<Slot[]>> chunks_;
  std::uint32_t used_ = 0;  // slots handed out at least once; the rest of the last chunk is untouched
  std::uint32_t freeHead_ = kNone;
  int active_ = 0;
  std::uint32_t executing_ = kNone;  // slot whose getter is running
  bool updating_ = false;
  const int* frame_ = nullptr;
  std::vector<Pending> delaying_;                   // in order of creation
  std::vector<std::unique_ptr<GroupBase>> groups_;  // by key; most stay empty
  std::vector<int> order_;                          // keys of the groups made, ascending
  std::vector<Pending> regroup_;                    // ease or time mode changed during Update
  std::vector<std::uint32_t> done_;                 // positions completing in the group being run
};

}  // namespace engine
