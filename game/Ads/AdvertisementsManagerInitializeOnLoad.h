#pragma once
// Carries the start-up hook that creates the ad manager from its template; never placed
// in a scene.

#include "engine/core/Component.h"

namespace engine {
class World;
}

class AdvertisementsManagerInitializeOnLoad : public engine::Component {
 public:
  static constexpr const char* kTemplatePath = "Prefab/AdvertisementsManager";
  // Once per launch, after the first scene has loaded: one instance of the template.
  // Content without the template runs without ads.
  static void CreateAdvertisementsManager(engine::World& world);
};
