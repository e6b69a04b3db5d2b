#pragma once
// A skeleton inside a canvas, drawn in hierarchy order with the other graphics and faded
// by the canvas groups above it. The skeleton's origin sits on the rectangle's pivot;
// `scale` gives canvas units per pixel of the export. It takes no taps unless authored to.

#include <string>

#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonPlayback.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Registry;

class SkeletonGraphic : public Graphic {
 public:
  SkeletonGraphic() { SetRaycastTarget(false); }
  static void Register(Registry& r);

  // Null while no skeleton data is set.
  Skeleton* skeleton();
  AnimationState* animationState();
  SkeletonData* skeletonData() const { return skeletonData_.Get(); }
  void SetSkeletonData(SkeletonData* data);

  void Awake() override;
  void Update() override;
  void Draw(RenderContext& ctx) override;

  std::string startingAnimation;
  bool startingLoop = false;
  float timeScale = 1;
  float scale = 1;
  std::string initialSkinName;

 private:
  SkeletonInstance& instance() { return playback_.Current(skeletonData_.Get(), initialSkinName, *this); }
  Ref<SkeletonData> skeletonData_;
  SkeletonPlayback playback_;
};

}  // namespace engine
