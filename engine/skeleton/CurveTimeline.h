#pragma once
// Keys of one to four values over time with the curve of each segment: how a bone's
// rotation, translation, scale or shear, or a slot's colour, changes in an animation.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

enum class CurveType : uint8_t { Linear, Stepped, Bezier };

class CurveTimeline {
 public:
  enum class Kind : uint8_t { Rotate, Translate, Scale, Shear, Color };

  CurveTimeline(Kind kind, int target, int valueCount) : kind_(kind), target_(target), valueCount_(valueCount) {}

  Kind kind() const { return kind_; }
  int target() const { return target_; }  // bone index, or slot index for colours
  int valueCount() const { return valueCount_; }
  size_t keyCount() const { return times_.size(); }
  float time(size_t key) const { return times_[key]; }
  float value(size_t key, int v) const { return values_[key * valueCount_ + v]; }
  float lastTime() const { return times_.empty() ? 0 : times_.back(); }

  // Keys are added in time order; the curve given is that of the segment starting there.
  void AddKey(float time, const float* values);
  void SetStepped(size_t key);
  // Control points of value `v` of the segment starting at `key`, in absolute time and
  // value units. Control times are kept inside the segment, so time maps to one point.
  void SetBezier(size_t key, int v, float cx1, float cy1, float cx2, float cy2);
  // The same with control points normalised to the segment (0..1 in time and value);
  // call once both keys of the segment are in.
  void SetNormalizedBezier(size_t key, float cx1, float cy1, float cx2, float cy2);
  CurveType curve(size_t key) const { return curves_[key]; }
  // Rotations turn the short way between keys.
  void SetShortestRotation(bool on) { shortestRotation_ = on; }

  // The values at `time`; false before the first key (the timeline does not apply yet).
  bool Evaluate(float time, float* out) const;

 private:
  float SegmentValue(size_t key, int v, float time) const;
  Kind kind_;
  int target_;
  int valueCount_;
  bool shortestRotation_ = false;
  std::vector<float> times_;
  std::vector<float> values_;
  std::vector<CurveType> curves_;
  std::vector<float> bezier_;        // per key, per value: cx1, cy1, cx2, cy2 and time samples
  std::vector<uint8_t> normalized_;  // per key: cy1, cy2 are shares of the way (0..1)
};

}  // namespace engine
