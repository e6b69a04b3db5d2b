#pragma once
// Binds its object to a bone of a scene skeleton: each frame, after the skeleton is
// posed, the object moves to the bone's place (and turns with it when asked).

#include <string>

#include "engine/core/Component.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {

class Registry;

class SkeletonUtilityBone : public Component {
 public:
  static void Register(Registry& r);

  void LateUpdate() override;

  std::string boneName;
  Ref<SkeletonAnimation> skeletonAnimation;
  bool followRotation = false;
};

}  // namespace engine
