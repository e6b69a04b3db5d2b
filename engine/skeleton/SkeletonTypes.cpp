/*
 * Registers the skeleton module's reflected types under one key, then adds the skeleton resource
 * kind to a given world, the types going first.
 */
#include "engine/skeleton/SkeletonTypes.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/SkeletonUtilityBone.h"

namespace engine {

namespace {
struct SkeletonInstalled {
  bool done = false;
};
}  // namespace

void RegisterSkeletonTypes() {
  Registry::Get().Once("engine.skeleton", [](Registry& r) {
    SkeletonData::Register(r);
    SkeletonAnimation::Register(r);
    SkeletonGraphic::Register(r);
    SkeletonUtilityBone::Register(r);
  });
}

void InstallSkeleton(World& world) {
  RegisterSkeletonTypes();
  auto& state = world.Statics<SkeletonInstalled>();
  // The flag is kept in the world's statics, so a repeated install stops here before registering
  // the resource kind twice.
  if (state.done) return;
  state.done = true;
  SkeletonData::RegisterResourceKind(world);
}

}  // namespace engine
