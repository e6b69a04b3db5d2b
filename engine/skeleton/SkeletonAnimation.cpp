/*
 * Connects a scene object to a skeleton playback: waking starts the authored animation, updating
 * advances it and drawing projects it through the render context. The calls reach the skeleton
 * through instance(), which hands the playback the current data and skin name. With no valid
 * instance, updating and drawing do nothing.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderContext.h"

namespace engine {

Skeleton* SkeletonAnimation::skeleton() { return instance().skeleton(); }

AnimationState* SkeletonAnimation::animationState() { return instance().state(); }

void SkeletonAnimation::SetSkeletonData(SkeletonData* data) {
  skeletonData_ = Ref<SkeletonData>(data);
  // The new data is stored first, since the build reads it back from the member.
  playback_.Build(skeletonData_.Get(), initialSkinName, *this);
}

void SkeletonAnimation::Awake() { playback_.Start(skeletonData_.Get(), initialSkinName, animationName, loop, *this); }

void SkeletonAnimation::Update() {
  SkeletonInstance& i = instance();
  if (i.valid()) i.Update(world().time().deltaTime * timeScale);
}

Vector3 SkeletonAnimation::SkeletonToWorld(Vector2 p) const {
  // Flipping mirrors about the object's origin: x = 200 at a scale of 0.01 lands at 2, or at -2
  // with flipX.
  return transform()->TransformPoint({p.x * scale * (flipX ? -1.0f : 1.0f), p.y * scale * (flipY ? -1.0f : 1.0f), 0});
}

void SkeletonAnimation::Draw(RenderContext& ctx) {
  const SkeletonInstance& i = instance();
  if (!i.valid()) return;
  float z = 0;
  const Vector2 origin = ctx.ToTarget(SkeletonToWorld({0, 0}), &z);
  if (z < 0) return;  // behind the camera
  // Projects one skeleton unit along each axis and keeps the differences from the origin, which
  // carry scale, flips and the object's transform into the target in two vectors.
  const Vector2 ax = ctx.ToTarget(SkeletonToWorld({1, 0})) - origin;
  const Vector2 ay = ctx.ToTarget(SkeletonToWorld({0, 1})) - origin;
  i.Draw(ctx, origin, ax, ay, color);
}

void SkeletonAnimation::Register(Registry& r) {
  // The strings are the names the fields are registered under, so renaming a member need not
  // change them.
  r.Add<SkeletonAnimation, SceneDrawable>("SkeletonAnimation")
      .Field("skeletonData", &SkeletonAnimation::skeletonData_)
      .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
      .Field("animationName", &SkeletonAnimation::animationName)
      .Field("loop", &SkeletonAnimation::loop)
      .Field("timeScale", &SkeletonAnimation::timeScale)
      .Field("scale", &SkeletonAnimation::scale)
      .Field("color", &SkeletonAnimation::color)
      .Field("flipX", &SkeletonAnimation::flipX)
      .Field("flipY", &SkeletonAnimation::flipY);
}

}  // namespace engine
