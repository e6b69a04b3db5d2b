#pragma once
// Plays one named animation on one track of a UI skeleton and fires authored callback
// lists at fractions of the animation's length; can stop the skeleton at once by
// clearing its tracks.

#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/reflect/Codec.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/Utility/AutoInjectComponents/AutoInjectComponents.h"

class UISpinePlayAnimation : public ZK_Auto_Inject_Components::AutoInjectComponents {
 public:
  struct SpineAnimationEvent {
    std::string description;
    float percent = 0;
    engine::CallbackList<> response;
    float animDuration = 0;
    bool isEventTrigger = false;

    static void Describe(engine::RecordBuilder<SpineAnimationEvent>& b);
  };

  static void Register(engine::Registry& r);

  void OnPlay();
  void ClearTracks();
  void Update() override;

  std::string _nameAnimation;
  float _delayed = 0;  // authored with the others; not read
  int _trackIndex = 0;
  bool _loopAnimation = false;
  std::vector<SpineAnimationEvent> _arrSpineAnimationEvents;
  engine::Ref<engine::SkeletonGraphic> _skeletonAnimation;
  float _elapsedTime = 0;
  float _animDuration = 0;
  bool _isUpdate = false;
  unsigned _plays = 0;  // plays started, failed ones too: each re-arms the events
};
