#pragma once
// A named animation of a skeleton: its timelines and its duration.

#include <string>
#include <vector>

#include "engine/skeleton/AttachmentTimeline.h"
#include "engine/skeleton/CurveTimeline.h"
#include "engine/skeleton/DrawOrderTimeline.h"

namespace engine {

class Skeleton;

struct AnimationEvent {
  float time = 0;
  std::string name;
};

class Animation {
 public:
  explicit Animation(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // The time of the last key of any timeline, events and kinds the engine skips included.
  float duration() const { return duration_; }
  void SetDuration(float d) { duration_ = d; }

  std::vector<CurveTimeline>& curves() { return curves_; }
  const std::vector<CurveTimeline>& curves() const { return curves_; }
  std::vector<AttachmentTimeline>& attachments() { return attachments_; }
  const std::vector<AttachmentTimeline>& attachments() const { return attachments_; }
  DrawOrderTimeline& drawOrder() { return drawOrder_; }
  const DrawOrderTimeline& drawOrder() const { return drawOrder_; }
  std::vector<AnimationEvent>& events() { return events_; }
  const std::vector<AnimationEvent>& events() const { return events_; }

  // Poses `skeleton` at `time`, moving each value `alpha` of the way from where it is to
  // the animation's value. `fullCurves`, when given, holds one flag per curve timeline:
  // those flagged move all the way whatever `alpha` is (see AnimationState's mixing).
  void Apply(Skeleton& skeleton, float time, float alpha, const unsigned char* fullCurves = nullptr) const;

  // Whether this animation keys the same value as the curve timeline `c` of another.
  bool Keys(const CurveTimeline& c) const;

 private:
  std::string name_;
  float duration_ = 0;
  std::vector<CurveTimeline> curves_;
  std::vector<AttachmentTimeline> attachments_;
  DrawOrderTimeline drawOrder_;
  std::vector<AnimationEvent> events_;
};

}  // namespace engine
