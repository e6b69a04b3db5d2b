/*
 * Plays a skeleton as a canvas graphic, passing the work to one playback object. The accessors,
 * update and draw all fetch the instance through the same helper, so changed data is rebuilt at
 * whichever comes first.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderContext.h"

namespace engine {

Skeleton* SkeletonGraphic::skeleton() { return instance().skeleton(); }

AnimationState* SkeletonGraphic::animationState() { return instance().state(); }

void SkeletonGraphic::SetSkeletonData(SkeletonData* data) {
  skeletonData_ = Ref<SkeletonData>(data);
  // Builds even when the same data is set again, which drops the running animation.
  playback_.Build(skeletonData_.Get(), initialSkinName, *this);
}

void SkeletonGraphic::Awake() {
  playback_.Start(skeletonData_.Get(), initialSkinName, startingAnimation, startingLoop, *this);
}

void SkeletonGraphic::Update() {
  SkeletonInstance& i = instance();
  if (i.valid()) i.Update(world().time().deltaTime * timeScale);
}

void SkeletonGraphic::Draw(RenderContext& ctx) {
  const SkeletonInstance& i = instance();
  if (!i.valid()) return;
  Vector2 origin, u, v;
  RectToTarget(ctx, {0, 0, 1, 1}, origin, u, v);
  // Scaling the axes and not the origin makes the drawing grow around that point: 2 doubles it in
  // place.
  i.Draw(ctx, origin, u * scale, v * scale, color());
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
