#include "engine/skeleton/CurveTimeline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Cubic(float s, float p0, float p1, float p2, float p3) {
  const float r = 1 - s;
  return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
}
float CubicSlope(float s, float p0, float p1, float p2, float p3) {
  const float r = 1 - s;
  return 3 * r * r * (p1 - p0) + 6 * r * s * (p2 - p1) + 3 * s * s * (p3 - p2);
}

constexpr int kSamples = 16;
// Per key and value: cx1, cy1, cx2, cy2, then the curve's time at s = 0, 1/16, ... 1.
constexpr int kStride = 4 + kSamples + 1;

// The curve parameter at time `t`: the sampled stretch holding it, then two Newton steps
// inside that stretch. Exact to float precision without a search per frame.
float SolveParameter(float t, float t0, const float* c, float t1) {
  const float* xs = c + 4;
  int k = 0;
  while (k < kSamples - 1 && xs[k + 1] <= t) ++k;
  const float lo = static_cast<float>(k) / kSamples, hi = static_cast<float>(k + 1) / kSamples;
  const float span = xs[k + 1] - xs[k];
  float s = lo + (span > 0 ? (t - xs[k]) / span : 0) * (hi - lo);
  for (int i = 0; i < 2; ++i) {
    const float d = CubicSlope(s, t0, c[0], c[2], t1);
    if (!(d > 1e-12f)) break;
    s = std::clamp(s - (Cubic(s, t0, c[0], c[2], t1) - t) / d, lo, hi);
  }
  return s;
}
}  // namespace

void CurveTimeline::AddKey(float time, const float* values) {
  times_.push_back(time);
  for (int v = 0; v < valueCount_; ++v) values_.push_back(values[v]);
  curves_.push_back(CurveType::Linear);
  normalized_.push_back(0);
  for (int v = 0; v < valueCount_ * kStride; ++v) bezier_.push_back(0);
}

void CurveTimeline::SetStepped(size_t key) { curves_[key] = CurveType::Stepped; }

void CurveTimeline::SetBezier(size_t key, int v, float cx1, float cy1, float cx2, float cy2) {
  if (key + 1 >= times_.size()) return;  // the last key's curve leads nowhere
  const float t0 = times_[key], t1 = times_[key + 1];
  float* b = &bezier_[(key * valueCount_ + v) * kStride];
  b[0] = std::clamp(cx1, t0, t1);
  b[1] = cy1;
  b[2] = std::clamp(cx2, t0, t1);
  b[3] = cy2;
  for (int i = 0; i <= kSamples; ++i) b[4 + i] = Cubic(static_cast<float>(i) / kSamples, t0, b[0], b[2], t1);
  curves_[key] = CurveType::Bezier;
  normalized_[key] = 0;
}

void CurveTimeline::SetNormalizedBezier(size_t key, float cx1, float cy1, float cx2, float cy2) {
  if (key + 1 >= times_.size()) return;
  const float t0 = times_[key], t1 = times_[key + 1];
  // One curve of the share of the way from one key to the next, for every value.
  for (int v = 0; v < valueCount_; ++v) SetBezier(key, v, t0 + cx1 * (t1 - t0), cy1, t0 + cx2 * (t1 - t0), cy2);
  normalized_[key] = 1;
}

float CurveTimeline::SegmentValue(size_t key, int v, float time) const {
  const float t0 = times_[key], t1 = times_[key + 1];
  const float a = value(key, v);
  float b = value(key + 1, v);
  if (shortestRotation_) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    b = a + d;
  }
  switch (curves_[key]) {
    case CurveType::Stepped:
      return a;
    case CurveType::Linear:
      return t1 > t0 ? a + (b - a) * ((time - t0) / (t1 - t0)) : b;
    case CurveType::Bezier: {
      const float* c = &bezier_[(key * valueCount_ + v) * kStride];
      const float s = SolveParameter(time, t0, c, t1);
      if (normalized_[key]) return a + (b - a) * Cubic(s, 0, c[1], c[3], 1);
      return Cubic(s, a, c[1], c[3], b);
    }
  }
  return a;
}

bool CurveTimeline::Evaluate(float time, float* out) const {
  if (times_.empty() || time < times_[0]) return false;
  const size_t n = times_.size();
  if (time >= times_[n - 1]) {
    for (int v = 0; v < valueCount_; ++v) out[v] = value(n - 1, v);
    return true;
  }
  // The last key at or before `time`.
  const size_t key = static_cast<size_t>(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin()) - 1;
  for (int v = 0; v < valueCount_; ++v) out[v] = SegmentValue(key, v, time);
  return true;
}

}  // namespace engine
