#pragma once
// One animation playing on one track of an animation state, with its own clock.

#include <memory>
#include <vector>

namespace engine {

class Animation;

class TrackEntry {
 public:
  // Null for an empty animation (the track poses nothing and mixes out what it played).
  const Animation* animation() const { return animation_; }
  bool IsEmptyAnimation() const { return animation_ == nullptr; }
  int trackIndex() const { return trackIndex_; }

  // 0 freezes the entry, 1 plays at normal speed.
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s; }
  bool loop() const { return loop_; }
  void SetLoop(bool v) { loop_ = v; }
  // Time since the entry started, on its own clock.
  float trackTime() const { return trackTime_; }
  void SetTrackTime(float t) { trackTime_ = t; }
  // How far in its animation the entry is: looped, or held at the end.
  float AnimationTime() const;
  // Whether a non-looping entry has reached its end (a looping one: one pass done).
  bool IsComplete() const;

  // Seconds over which this entry takes over from the one it replaced.
  float mixDuration() const { return mixDuration_; }
  void SetMixDuration(float d) { mixDuration_ = d < 0 ? 0 : d; }
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  // Whether the state still plays this entry.
  bool IsCurrent() const { return current_; }

 private:
  friend class AnimationState;
  const Animation* animation_ = nullptr;
  int trackIndex_ = 0;
  float timeScale_ = 1;
  bool loop_ = false;
  float trackTime_ = 0;
  float mixDuration_ = 0;
  float mixTime_ = 0;
  float alpha_ = 1;
  bool current_ = true;
  // The entry this one is taking over from, and per curve timeline of that entry's
  // animation whether this one keys the same value.
  std::shared_ptr<TrackEntry> mixingFrom_;
  std::vector<unsigned char> fromSharedCurves_;
};

}  // namespace engine
