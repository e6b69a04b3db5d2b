/*
 * Registers the component's two authored references, the skeleton bone and the bone name, and adds
 * no behaviour.
 */
#include "game/Utility/SkeletalAnimation/SetBoneNameFromGOName.h"

#include "engine/reflect/Registry.h"

void SetBoneNameFromGOName::Register(engine::Registry& r) {
  r.Add<SetBoneNameFromGOName, engine::Component>("SetBoneNameFromGOName")
      .Field("_skeletonUtilityBone", &SetBoneNameFromGOName::_skeletonUtilityBone)
      .Field("bone", &SetBoneNameFromGOName::bone);
}
