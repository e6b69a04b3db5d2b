/*
 * Moves a skeleton's present pose toward the values its timelines hold at a given time. Curves go
 * first and blend from whatever earlier calls left in the bones and slots, so animations can be
 * layered and the order of calls decides the result. Attachments and draw order follow, switching
 * outright. The test for shared keys tells a mix which curves two animations have in common.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace {
template <class Times>
int LastKeyAtOrBefore(const Times& times, float time) {
  if (times.empty() || time < times.front()) return -1;
  // With times 0, 0.5 and 1, a time of 0.5 gives upper_bound index 2 and so key 1; of keys at the
  // same time the last wins. The times must be ascending.
  return static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}
}  // namespace

int AttachmentTimeline::KeyAt(float time) const { return LastKeyAtOrBefore(times, time); }
int DrawOrderTimeline::KeyAt(float time) const { return LastKeyAtOrBefore(times, time); }

bool Animation::Keys(const CurveTimeline& c) const {
  for (auto& own : curves_)
    if (own.kind() == c.kind() && own.target() == c.target()) return true;
  return false;
}

void Animation::Apply(Skeleton& skeleton, float time, float alpha, const unsigned char* fullCurves) const {
  auto& bones = skeleton.bones();
  auto& slots = skeleton.slots();
  for (size_t i = 0; i < curves_.size(); ++i) {
    const CurveTimeline& tl = curves_[i];
    float v[4];
    if (!tl.Evaluate(time, v)) continue;
    const float a = fullCurves && fullCurves[i] ? 1.0f : alpha;
    // A colour's target is a slot index, so it must be handled before the bone lookup below.
    if (tl.kind() == CurveTimeline::Kind::Color) {
      Color& c = slots[static_cast<size_t>(tl.target())].color;
      c = mathf::ColorLerpUnclamped(c, Color(v[0], v[1], v[2], v[3]), a);
      continue;
    }
    Bone& b = bones[static_cast<size_t>(tl.target())];
    const BoneData& s = *b.data;
    switch (tl.kind()) {
      case CurveTimeline::Kind::Rotate:
        b.rotation += (s.rotation + v[0] - b.rotation) * a;
        break;
      case CurveTimeline::Kind::Translate:
        b.x += (s.x + v[0] - b.x) * a;
        b.y += (s.y + v[1] - b.y) * a;
        break;
      case CurveTimeline::Kind::Scale:
        // Scale keys multiply the setup scale where the others add to it: setup 2 keyed 1.5 aims
        // at 3, and from 2 with a = 0.5 lands on 2.5.
        b.scaleX += (s.scaleX * v[0] - b.scaleX) * a;
        b.scaleY += (s.scaleY * v[1] - b.scaleY) * a;
        break;
      case CurveTimeline::Kind::Shear:
        b.shearX += (s.shearX + v[0] - b.shearX) * a;
        b.shearY += (s.shearY + v[1] - b.shearY) * a;
        break;
      case CurveTimeline::Kind::Color:
        break;
    }
  }
  // Attachments and draw order cannot blend: they switch once a mix is half-way.
  if (alpha < 0.5f) return;
  const Skin* skin = skeleton.skin();
  const bool onDefaultSkin = !skin || skin == skeleton.data().defaultSkin();
  for (auto& tl : attachments_) {
    const int k = tl.KeyAt(time);
    if (k < 0) continue;
    const std::string& name = tl.names[static_cast<size_t>(k)];
    const RegionAttachment* a = nullptr;
    if (!name.empty())
      a = onDefaultSkin ? tl.defaultAttachments[static_cast<size_t>(k)] : skeleton.FindAttachment(tl.slot, name);
    slots[static_cast<size_t>(tl.slot)].attachment = a;
  }
  const int k = drawOrder_.KeyAt(time);
  if (k >= 0) {
    auto& order = skeleton.drawOrder();
    const auto& keyed = drawOrder_.orders[static_cast<size_t>(k)];
    // An empty key means slots in index order; a keyed order must fit in the skeleton's, as the
    // copy checks no bounds.
    if (keyed.empty())
      for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    else
      std::copy(keyed.begin(), keyed.end(), order.begin());
  }
}

}  // namespace engine
