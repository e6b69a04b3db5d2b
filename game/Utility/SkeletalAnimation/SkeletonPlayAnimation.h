#pragma once
// Plays one named animation on one track of a scene skeleton and fires authored
// callback lists at fractions of the animation's length. It can start paused (the
// skeleton in its setup pose, the track frozen) and be resumed.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/reflect/Codec.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "game/Utility/AutoInjectComponents/AutoInjectComponents.h"

class SkeletonPlayAnimation : public ZK_Auto_Inject_Components::AutoInjectComponents {
 public:
  struct TimeEvent {
    std::string description;  // for authors only
    float percent = 0;        // of the animation's length
    engine::CallbackList<> response;
    float animDuration = 0;  // trigger time of the current play, seconds
    bool isEventTrigger = false;

    static void Describe(engine::RecordBuilder<TimeEvent>& b);
  };

  static void Register(engine::Registry& r);

  void OnPlay();
  void OnResume();
  void Update() override;

  bool _isPausedAnimation = false;
  bool _loopAnimation = false;
  std::string _nameAnimation;
  int _trackIndex = 0;
  std::vector<TimeEvent> _arrTimeEvents;
  engine::Ref<engine::SkeletonAnimation> _skeletonAnimation;
  float _elapsedTime = 0;
  float _animDuration = 0;
  bool _isUpdate = false;
  unsigned _plays = 0;  // plays started, failed ones too: each re-arms the events
  std::shared_ptr<engine::TrackEntry> _trackEntry;
};
