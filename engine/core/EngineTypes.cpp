/*
 * Registers the engine's reflected types and installs its extensions on a world. The core types go
 * through Once under a key, ahead of the calls for UI, audio, skeleton, 2D physics and ads.
 * InstallEngine makes the matching calls for one world, with none for ads.
 */
#include "engine/core/EngineTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/RectTransform.h"
#include "engine/physics2d/Physics2DModule.h"
#include "engine/reflect/Registry.h"
#include "engine/services/AdsModule.h"
#include "engine/skeleton/SkeletonTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

static void RegisterCore(Registry& r) {
  GameObject::Register(r);
  Component::Register(r);
  Transform::Register(r);
  RectTransform::Register(r);
}

void RegisterEngineTypes() {
  Registry::Get().Once("engine.core", RegisterCore);
  RegisterUiTypes();
  RegisterAudioTypes();
  RegisterSkeletonTypes();
  RegisterPhysics2DTypes();
  RegisterAdsTypes();
}

void InstallEngine(World& world) {
  InstallUi(world);
  InstallAudio(world);
  InstallSkeleton(world);
  InstallPhysics2D(world);
}

}  // namespace engine
