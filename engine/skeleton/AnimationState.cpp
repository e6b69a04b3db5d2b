/*
 * Keeps one current entry per track and turns them into a pose in two separate steps: updating
 * moves the clocks, applying reads them and leaves the entries as they are. A replaced entry is
 * owned by its successor and keeps playing until the mix runs out, so a track blends at most two
 * animations. Entries point at animations without owning them, so the animations must outlive
 * them.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

float TrackEntry::AnimationTime() const {
  if (!animation_) return 0;
  const float d = animation_->duration();
  if (d <= 0) return 0;
  if (loop_) {
    const float t = std::fmod(trackTime_, d);
    // fmod keeps the sign: with a duration of 2, a track time of 5 gives 1, while -0.5 stays -0.5
    // and becomes 1.5 here.
    return t < 0 ? t + d : t;
  }
  return std::min(trackTime_, d);
}

// Holds for an empty entry too; a looping one counts as complete from the end of its first pass
// on.
bool TrackEntry::IsComplete() const { return !animation_ || trackTime_ >= animation_->duration(); }

static void CheckTrack(int track) {
  if (track < 0 || track >= AnimationState::kMaxTracks)
    throw std::invalid_argument("track " + std::to_string(track) + " is out of range (0 to " +
                                std::to_string(AnimationState::kMaxTracks - 1) + ")");
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  CheckTrack(track);
  const Animation* a = data_->FindAnimation(name);
  if (!a)
    throw std::invalid_argument("no animation \"" + std::string(name) + "\" in skeleton \"" + data_->name() + "\"");
  return Replace(track, a, loop, 0);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const Animation& animation, bool loop) {
  CheckTrack(track);
  return Replace(track, &animation, loop, 0);
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  CheckTrack(track);
  return Replace(track, nullptr, false, mixDuration);
}

void AnimationState::SetEmptyAnimations(float mixDuration) {
  for (size_t i = 0; i < tracks_.size(); ++i)
    if (tracks_[i]) Replace(static_cast<int>(i), nullptr, false, mixDuration);
}

std::shared_ptr<TrackEntry> AnimationState::Replace(int track, const Animation* animation, bool loop,
                                                    float mixDuration) {
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
  auto entry = std::make_shared<TrackEntry>();
  entry->animation_ = animation;
  entry->trackIndex_ = track;
  entry->loop_ = loop;
  entry->SetMixDuration(mixDuration);
  // Taken after the resize, which may move the elements and would leave an earlier reference
  // dangling.
  std::shared_ptr<TrackEntry>& slot = tracks_[static_cast<size_t>(track)];
  if (slot) {
    slot->current_ = false;
    // A mix in progress is cut short: only the last entry fades out.
    slot->mixingFrom_.reset();
    slot->fromSharedCurves_.clear();
    // Kept even without a mix duration: the caller may set one on the new entry.
    if (slot->animation_) {
      const Animation& from = *slot->animation_;
      // One flag per curve of the old animation, worked out once here so that applying need not
      // compare timelines. That animation's curve count must not change while the mix lasts. With
      // an empty new entry every flag is 0, so all its curves fade.
      entry->fromSharedCurves_.resize(from.curves().size());
      for (size_t i = 0; i < from.curves().size(); ++i)
        entry->fromSharedCurves_[i] = animation && animation->Keys(from.curves()[i]) ? 1 : 0;
      entry->mixingFrom_ = slot;
    }
  }
  slot = entry;
  return entry;
}

void AnimationState::ClearTrack(int track) {
  // A track out of range is ignored here, where setting an animation on it throws.
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
  auto& slot = tracks_[static_cast<size_t>(track)];
  if (slot) {
    slot->current_ = false;
    slot->mixingFrom_.reset();
  }
  slot.reset();
}

void AnimationState::ClearTracks() {
  for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)];
}

void AnimationState::Update(float delta) {
  delta *= timeScale_;
  for (auto& entry : tracks_) {
    if (!entry) continue;
    entry->trackTime_ += delta * entry->timeScale_;
    if (TrackEntry* from = entry->mixingFrom_.get()) {
      from->trackTime_ += delta * from->timeScale_;
      // The mix clock follows the state's time scale but not the entry's, so slowing an entry down
      // does not stretch its fade.
      entry->mixTime_ += delta;
      if (entry->mixTime_ >= entry->mixDuration_) {
        entry->mixingFrom_.reset();
        entry->fromSharedCurves_.clear();
      }
    }
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  // Blends start from the skeleton's present values, so without this reset each call would build
  // on the last frame's pose.
  skeleton.SetBonesToSetupPose();
  skeleton.SetSlotsToSetupPose();
  for (auto& entry : tracks_) {
    if (!entry) continue;
    float alpha = entry->alpha_;
    if (const TrackEntry* from = entry->mixingFrom_.get()) {
      // With setup 0, old key 10, new key 20, both alphas 1 and mix 0.5, a shared curve goes to 10
      // and then 15. Without its flag it would go to 5 and then 12.5, sagging toward the setup
      // pose in mid-fade. The test for 0 also avoids a division by zero before the first update.
      const float mix = entry->mixDuration_ > 0 ? std::min(1.0f, entry->mixTime_ / entry->mixDuration_) : 1.0f;
      // Values both key go all the way to the old entry and are then blended to the new
      // one; values only the old one keys fade back to what lies below.
      if (from->animation_)
        from->animation_->Apply(skeleton, from->AnimationTime(), from->alpha_ * (1 - mix),
                                entry->fromSharedCurves_.data());
      alpha *= mix;
    }
    if (entry->animation_) entry->animation_->Apply(skeleton, entry->AnimationTime(), alpha);
  }
}

}  // namespace engine
