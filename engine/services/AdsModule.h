#pragma once

namespace engine {

// The ad simulator's settings asset type. Idempotent.
void RegisterAdsTypes();

}  // namespace engine
