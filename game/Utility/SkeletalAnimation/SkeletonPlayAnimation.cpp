/*
 * Starts an animation on a skeleton track and runs a clock of its own beside it to time the
 * events. OnPlay sets the track, resets the clock and arms the events; Update advances the clock
 * and fires what is due until the animation's length is reached. A paused start leaves _isUpdate
 * false, so clock and events wait until OnResume releases both track and clock. TimeEvents.h does
 * the arming and firing, with _plays telling it when a response has started another play.
 */
#include "game/Utility/SkeletalAnimation/SkeletonPlayAnimation.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/Utility/Logger/GameLogger.h"
#include "game/Utility/SkeletalAnimation/TimeEvents.h"

void SkeletonPlayAnimation::TimeEvent::Describe(engine::RecordBuilder<TimeEvent>& b) {
  // Each OnPlay overwrites animDuration and isEventTrigger, so values stored for them do not
  // outlast the next play.
  b.Field("description", &TimeEvent::description)
      .Field("percent", &TimeEvent::percent)
      .Field("response", &TimeEvent::response)
      .Field("animDuration", &TimeEvent::animDuration)
      .Field("isEventTrigger", &TimeEvent::isEventTrigger);
}

void SkeletonPlayAnimation::Register(engine::Registry& r) {
  // _plays and _trackEntry are left out because they only have meaning while running. Track
  // indices count from 0, hence the upper bound of kMaxTracks - 1.
  r.Add<SkeletonPlayAnimation, ZK_Auto_Inject_Components::AutoInjectComponents>("SkeletonPlayAnimation")
      .Field("_isPausedAnimation", &SkeletonPlayAnimation::_isPausedAnimation)
      .Field("_loopAnimation", &SkeletonPlayAnimation::_loopAnimation)
      .Field("_nameAnimation", &SkeletonPlayAnimation::_nameAnimation)
      .Field("_trackIndex", &SkeletonPlayAnimation::_trackIndex,
             engine::Between(0, engine::AnimationState::kMaxTracks - 1))
      .Field("_arrTimeEvents", &SkeletonPlayAnimation::_arrTimeEvents)
      .Field("_skeletonAnimation", &SkeletonPlayAnimation::_skeletonAnimation)
      .Field("_elapsedTime", &SkeletonPlayAnimation::_elapsedTime)
      .Field("_animDuration", &SkeletonPlayAnimation::_animDuration)
      .Field("_isUpdate", &SkeletonPlayAnimation::_isUpdate)
      .Method("OnPlay", &SkeletonPlayAnimation::OnPlay)
      .Method("OnResume", &SkeletonPlayAnimation::OnResume);
}

void SkeletonPlayAnimation::OnPlay() {
  try {
    engine::SkeletonAnimation* skeleton = _skeletonAnimation.Get();
    engine::AnimationState* state = skeleton ? skeleton->animationState() : nullptr;
    if (!state) throw std::runtime_error("no skeleton set");
    _trackEntry = state->SetAnimation(_trackIndex, _nameAnimation, _loopAnimation);
    _trackEntry->SetTimeScale(_isPausedAnimation ? 0.0f : 1.0f);
    const engine::Animation* animation = state->data().FindAnimation(_nameAnimation);
    if (!animation) throw std::runtime_error("no such animation");
    _elapsedTime = 0;
    _animDuration = animation->duration();
    if (_isPausedAnimation) {
      // Order matters: the setup pose resets the bones' local values, and the world transforms are
      // then computed from them.
      skeleton->skeleton()->SetToSetupPose();
      skeleton->skeleton()->UpdateWorldTransform();
      _isUpdate = false;
    } else {
      _isUpdate = true;
    }
  } catch (const std::exception&) {
    GameLogger::LogError("Play Animation Error     : ", _nameAnimation, "__", gameObject()->name());
  }
  // Needs the duration set above: with a 2 second animation, an event at percent 0.25 is armed for
  // 0.5 seconds.
  skeletal::ArmTimeEvents(_arrTimeEvents, _animDuration, _plays);
}

void SkeletonPlayAnimation::OnResume() {
  // Nothing was started yet: there is no track to let go.
  if (!_trackEntry) return;
  _trackEntry->SetTimeScale(1);
  _isUpdate = true;
}

void SkeletonPlayAnimation::Update() {
  if (!_isUpdate) return;
  _elapsedTime += world().time().deltaTime;
  skeletal::FireDueTimeEvents(_arrTimeEvents, _elapsedTime, _plays);
  // Checked after firing, so an event at percent 1 still goes off on the last frame. A looping
  // track plays on, but its events fire once per OnPlay.
  if (_elapsedTime >= _animDuration) _isUpdate = false;
}
