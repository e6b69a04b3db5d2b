#pragma once
// A skeleton in the scene: posed by its animation state every frame and drawn through
// the main camera, sorted with the sprites. Skeleton units are pixels of the export;
// `scale` gives world units per pixel. The skeleton's origin sits on the object.

#include <string>

#include "engine/base/Math.h"
#include "engine/render/SceneDrawable.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonPlayback.h"

namespace engine {

class Registry;

class SkeletonAnimation : public SceneDrawable {
 public:
  static void Register(Registry& r);

  // Null while no skeleton data is set.
  Skeleton* skeleton();
  AnimationState* animationState();
  SkeletonData* skeletonData() const { return skeletonData_.Get(); }
  // Makes the skeleton afresh from other data (the state starts empty).
  void SetSkeletonData(SkeletonData* data);

  // Skeleton space to world space.
  Vector3 SkeletonToWorld(Vector2 p) const;

  void Awake() override;
  void Update() override;
  void Draw(RenderContext& ctx) override;

  // Authored: the animation started when the object wakes (none when empty).
  std::string animationName;
  bool loop = false;
  float timeScale = 1;
  float scale = 0.01f;
  Color color;
  std::string initialSkinName;
  bool flipX = false, flipY = false;

 private:
  SkeletonInstance& instance() { return playback_.Current(skeletonData_.Get(), initialSkinName, *this); }
  Ref<SkeletonData> skeletonData_;
  SkeletonPlayback playback_;
};

}  // namespace engine
