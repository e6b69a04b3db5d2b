/*
 * Registers the settings asset type through a keyed Once, so repeated calls add nothing.
 */
#include "engine/services/AdsModule.h"

#include "engine/reflect/Registry.h"
#include "engine/services/AdSimulatorSettings.h"

namespace engine {

void RegisterAdsTypes() {
  Registry::Get().Once("engine.ads", [](Registry& r) { AdSimulatorSettings::Register(r); });
}

}  // namespace engine
