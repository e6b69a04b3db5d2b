#include "engine/skeleton/SkeletonAnimation.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderContext.h"

namespace engine {

void SkeletonAnimation::Build() {
  built_ = true;
  std::string error;
  instance_.Build(skeletonData_.Get(), initialSkinName, error);
  if (!error.empty() && HasWorld()) world().log().LogWarning(name() + ": " + error);
}

Skeleton* SkeletonAnimation::skeleton() {
  if (!built_ || instance_.data() != skeletonData_.Get()) Build();
  return instance_.skeleton();
}

AnimationState* SkeletonAnimation::animationState() {
  if (!built_ || instance_.data() != skeletonData_.Get()) Build();
  return instance_.state();
}

void SkeletonAnimation::SetSkeletonData(SkeletonData* data) {
  skeletonData_ = Ref<SkeletonData>(data);
  Build();
}

void SkeletonAnimation::Awake() {
  AnimationState* state = animationState();
  if (!state || animationName.empty()) return;
  try {
    state->SetAnimation(0, animationName, loop);
  } catch (const std::invalid_argument& e) {
    if (HasWorld()) world().log().LogWarning(gameObject()->name() + ": " + e.what());
  }
  instance_.Update(0);
}

void SkeletonAnimation::Update() {
  if (!animationState()) return;
  instance_.Update(world().time().deltaTime * timeScale);
}

Vector3 SkeletonAnimation::SkeletonToWorld(Vector2 p) const {
  return transform()->TransformPoint({p.x * scale * (flipX ? -1.0f : 1.0f), p.y * scale * (flipY ? -1.0f : 1.0f), 0});
}

void SkeletonAnimation::Draw(RenderContext& ctx) {
  if (!skeleton()) return;
  float z = 0;
  const Vector2 origin = ctx.ToTarget(SkeletonToWorld({0, 0}), &z);
  if (z < 0) return;  // behind the camera
  const Vector2 ax = ctx.ToTarget(SkeletonToWorld({1, 0})) - origin;
  const Vector2 ay = ctx.ToTarget(SkeletonToWorld({0, 1})) - origin;
  instance_.Draw(ctx, origin, ax, ay, color);
}

void SkeletonAnimation::Register(Registry& r) {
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
