#pragma once
// A skeleton made from data with its animation state, posed each frame and drawn as one
// textured quad per visible region attachment, in slot draw order. Shared by the scene
// and the UI skeleton components.

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

class RenderContext;
class SkeletonData;

class SkeletonInstance {
 public:
  // Makes the skeleton and its state; nothing without data. A skin name that the data
  // does not hold is reported in `error` and the default skin is used.
  void Build(const SkeletonData* data, const std::string& skin, std::string& error);
  bool valid() const { return skeleton_ != nullptr; }
  const SkeletonData* data() const { return data_; }

  Skeleton* skeleton() { return skeleton_.get(); }
  AnimationState* state() { return state_.get(); }

  // Advances the tracks by `delta` seconds, poses the skeleton and computes its world
  // transforms.
  void Update(float delta);

  // Draws with skeleton space mapped to target pixels by `origin + x * axisX + y * axisY`,
  // every colour multiplied by `tint`.
  void Draw(RenderContext& ctx, Vector2 origin, Vector2 axisX, Vector2 axisY, Color tint) const;

 private:
  const SkeletonData* data_ = nullptr;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
};

}  // namespace engine
