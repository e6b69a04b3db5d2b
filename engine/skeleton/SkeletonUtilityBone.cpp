/*
 * Copies a posed bone's place, and its turn when asked, onto the component's own transform during
 * the late update.
 */
#include "engine/skeleton/SkeletonUtilityBone.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"

namespace engine {

void SkeletonUtilityBone::LateUpdate() {
  SkeletonAnimation* owner = skeletonAnimation.Get();
  Skeleton* s = owner ? owner->skeleton() : nullptr;
  const Bone* bone = s ? s->FindBone(boneName) : nullptr;
  // A missing owner, skeleton or bone all arrive here as null, and the object then keeps the
  // transform it had.
  if (!bone) return;
  transform()->SetPosition(owner->SkeletonToWorld({bone->worldX, bone->worldY}));
  // The bone's angle about z is applied inside the owner's rotation.
  if (followRotation)
    transform()->SetRotation(owner->transform()->rotation() * Quaternion::Euler(0, 0, bone->WorldRotationX()));
}

void SkeletonUtilityBone::Register(Registry& r) {
  r.Add<SkeletonUtilityBone, Component>("SkeletonUtilityBone")
      .Field("boneName", &SkeletonUtilityBone::boneName)
      .Field("skeletonAnimation", &SkeletonUtilityBone::skeletonAnimation)
      .Field("followRotation", &SkeletonUtilityBone::followRotation);
}

}  // namespace engine
