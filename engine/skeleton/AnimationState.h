#pragma once
// Numbered tracks of animations over one skeleton's data. Tracks apply in order, each
// over the ones below it; an entry that replaces another on its track can fade it out
// over a mix duration. Updating and applying allocate nothing.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/TrackEntry.h"

namespace engine {

class Animation;
class Skeleton;
class SkeletonData;

class AnimationState {
 public:
  static constexpr int kMaxTracks = 64;

  explicit AnimationState(const SkeletonData& data) : data_(&data) {}

  const SkeletonData& data() const { return *data_; }

  // Plays the named animation on `track`, replacing what it plays. Throws
  // std::invalid_argument when the data holds no such animation or the track is out of
  // range; the track is then unchanged.
  std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
  std::shared_ptr<TrackEntry> SetAnimation(int track, const Animation& animation, bool loop);
  // Fades out what `track` plays over `mixDuration` seconds (at once for 0).
  std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration);
  // The same on every track that plays something.
  void SetEmptyAnimations(float mixDuration);
  void ClearTrack(int track);
  void ClearTracks();

  // The entry on `track`; null when it plays nothing.
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  size_t trackCount() const { return tracks_.size(); }

  // Advances every entry by `delta` seconds (times each entry's and the state's scale).
  void Update(float delta);
  // Puts the skeleton in its setup pose, then poses it with every track, lowest first.
  // World transforms are left to the caller.
  void Apply(Skeleton& skeleton) const;

  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s; }

 private:
  std::shared_ptr<TrackEntry> Replace(int track, const Animation* animation, bool loop, float mixDuration);
  const SkeletonData* data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  float timeScale_ = 1;
};

}  // namespace engine
