#include "engine/skeleton/SkeletonGraphic.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderContext.h"

namespace engine {

void SkeletonGraphic::Build() {
  built_ = true;
  std::string error;
  instance_.Build(skeletonData_.Get(), initialSkinName, error);
  if (!error.empty() && HasWorld()) world().log().LogWarning(name() + ": " + error);
}

Skeleton* SkeletonGraphic::skeleton() {
  if (!built_ || instance_.data() != skeletonData_.Get()) Build();
  return instance_.skeleton();
}

AnimationState* SkeletonGraphic::animationState() {
  if (!built_ || instance_.data() != skeletonData_.Get()) Build();
  return instance_.state();
}

void SkeletonGraphic::SetSkeletonData(SkeletonData* data) {
  skeletonData_ = Ref<SkeletonData>(data);
  Build();
}

void SkeletonGraphic::Awake() {
  AnimationState* state = animationState();
  if (!state || startingAnimation.empty()) return;
  try {
    state->SetAnimation(0, startingAnimation, startingLoop);
  } catch (const std::invalid_argument& e) {
    if (HasWorld()) world().log().LogWarning(gameObject()->name() + ": " + e.what());
  }
  instance_.Update(0);
}

void SkeletonGraphic::Update() {
  if (!animationState()) return;
  instance_.Update(world().time().deltaTime * timeScale);
}

void SkeletonGraphic::Draw(RenderContext& ctx) {
  if (!skeleton()) return;
  Vector2 origin, u, v;
  RectToTarget(ctx, {0, 0, 1, 1}, origin, u, v);
  instance_.Draw(ctx, origin, u * scale, v * scale, color());
}

void SkeletonGraphic::Register(Registry& r) {
  r.Add<SkeletonGraphic, Graphic>("SkeletonGraphic")
      .Field("skeletonData", &SkeletonGraphic::skeletonData_)
      .Field("initialSkinName", &SkeletonGraphic::initialSkinName)
      .Field("startingAnimation", &SkeletonGraphic::startingAnimation)
      .Field("startingLoop", &SkeletonGraphic::startingLoop)
      .Field("timeScale", &SkeletonGraphic::timeScale)
      .Field("scale", &SkeletonGraphic::scale);
}

}  // namespace engine
