#include "engine/skeleton/CurveTimeline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Cubic(float s, float p0, float p1, float p2, float p3) {
  const float r = 1 - s;
  return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
}
}  // namespace

float BezierValueAt(float x, float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
  if (x <= x0) return y0;
  if (x >= x3) return y3;
  // x(s) grows with s (control times lie inside the segment): halve the interval, then
  // interpolate inside the last one.
  float lo = 0, hi = 1, xlo = x0, xhi = x3;
  for (int i = 0; i < 18; ++i) {
    const float mid = (lo + hi) * 0.5f;
    const float xm = Cubic(mid, x0, x1, x2, x3);
    if (xm < x) {
      lo = mid;
      xlo = xm;
    } else {
      hi = mid;
      xhi = xm;
    }
  }
  const float s = xhi > xlo ? lo + (hi - lo) * (x - xlo) / (xhi - xlo) : lo;
  return Cubic(s, y0, y1, y2, y3);
}

void CurveTimeline::AddKey(float time, const float* values) {
  times_.push_back(time);
  for (int v = 0; v < valueCount_; ++v) values_.push_back(values[v]);
  curves_.push_back(CurveType::Linear);
  normalized_.push_back(0);
  for (int v = 0; v < valueCount_ * 4; ++v) bezier_.push_back(0);
}

void CurveTimeline::SetStepped(size_t key) { curves_[key] = CurveType::Stepped; }

void CurveTimeline::SetBezier(size_t key, int v, float cx1, float cy1, float cx2, float cy2) {
  if (key + 1 >= times_.size()) return;  // the last key's curve leads nowhere
  const float t0 = times_[key], t1 = times_[key + 1];
  float* b = &bezier_[(key * valueCount_ + v) * 4];
  b[0] = std::clamp(cx1, t0, t1);
  b[1] = cy1;
  b[2] = std::clamp(cx2, t0, t1);
  b[3] = cy2;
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
    case CurveType::Stepped: return a;
    case CurveType::Linear: return t1 > t0 ? a + (b - a) * ((time - t0) / (t1 - t0)) : b;
    case CurveType::Bezier: {
      const float* c = &bezier_[(key * valueCount_ + v) * 4];
      if (normalized_[key]) return a + (b - a) * BezierValueAt(time, t0, 0, c[0], c[1], c[2], c[3], t1, 1);
      return BezierValueAt(time, t0, a, c[0], c[1], c[2], c[3], t1, b);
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
