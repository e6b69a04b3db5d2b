#pragma once
// Authoring help that names a bound bone after its object; it carries its references
// only and does nothing at run time.

#include <string>

#include "engine/core/Component.h"
#include "engine/skeleton/SkeletonUtilityBone.h"

class SetBoneNameFromGOName : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  engine::Ref<engine::SkeletonUtilityBone> _skeletonUtilityBone;
  std::string bone;
};
