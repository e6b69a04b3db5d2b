#pragma once
// What the scene and the UI skeleton components do alike with their instance: make it
// again whenever the authored data changed, start the authored animation on wake and
// advance it each frame. Problems go to the world's log under the owner's name.

#include <string>

#include "engine/skeleton/SkeletonInstance.h"

namespace engine {

class Component;
class SkeletonData;

class SkeletonPlayback {
 public:
  // The instance made from `data`, built first when it was made from other data or not
  // yet at all. Without data it holds no skeleton.
  SkeletonInstance& Current(const SkeletonData* data, const std::string& skin, const Component& owner);
  // Makes the instance afresh (the state starts empty).
  void Build(const SkeletonData* data, const std::string& skin, const Component& owner);

  // Starts `animation` on track 0 and poses the skeleton; nothing when the name is empty
  // or there is no skeleton. A name the data does not hold is logged and left unplayed.
  void Start(const SkeletonData* data, const std::string& skin, const std::string& animation, bool loop,
             const Component& owner);

 private:
  SkeletonInstance instance_;
  bool built_ = false;
};

}  // namespace engine
