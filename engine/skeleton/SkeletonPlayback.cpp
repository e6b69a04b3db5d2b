/*
 * Keeps one instance matched to its data and starts the first animation on it, sending problems to
 * the log when the owner has a world.
 */
#include "engine/skeleton/SkeletonPlayback.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

SkeletonInstance& SkeletonPlayback::Current(const SkeletonData* data, const std::string& skin, const Component& owner) {
  // Only the data pointer is compared, so a new skin name alone keeps the present instance.
  if (!built_ || instance_.data() != data) Build(data, skin, owner);
  return instance_;
}

void SkeletonPlayback::Build(const SkeletonData* data, const std::string& skin, const Component& owner) {
  built_ = true;
  std::string error;
  instance_.Build(data, skin, error);
  if (!error.empty() && owner.HasWorld()) owner.world().log().LogWarning(owner.name() + ": " + error);
}

void SkeletonPlayback::Start(const SkeletonData* data, const std::string& skin, const std::string& animation, bool loop,
                             const Component& owner) {
  AnimationState* state = Current(data, skin, owner).state();
  if (!state || animation.empty()) return;
  try {
    state->SetAnimation(0, animation, loop);
  } catch (const std::invalid_argument& e) {
    if (owner.HasWorld()) owner.world().log().LogWarning(owner.gameObject()->name() + ": " + e.what());
  }
  // A zero step poses the skeleton without moving time on.
  instance_.Update(0);
}

}  // namespace engine
