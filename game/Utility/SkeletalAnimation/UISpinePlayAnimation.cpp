/*
 * Starts an animation on a UI skeleton and times its events with a clock kept here, not read from
 * the track. OnPlay sets the track, zeroes the clock and arms the events; Update then advances the
 * clock and fires due events until the animation's length has passed. There is no paused start, so
 * no track entry is kept. Arming and firing are shared through TimeEvents.h, which uses _plays to
 * notice a restart made from inside a response.
 */
#include "game/Utility/SkeletalAnimation/UISpinePlayAnimation.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/Utility/Logger/GameLogger.h"
#include "game/Utility/SkeletalAnimation/TimeEvents.h"

void UISpinePlayAnimation::SpineAnimationEvent::Describe(engine::RecordBuilder<SpineAnimationEvent>& b) {
  // The last two fields are working state: arming recomputes animDuration from percent and clears
  // isEventTrigger.
  b.Field("description", &SpineAnimationEvent::description)
      .Field("percent", &SpineAnimationEvent::percent)
      .Field("response", &SpineAnimationEvent::response)
      .Field("animDuration", &SpineAnimationEvent::animDuration)
      .Field("isEventTrigger", &SpineAnimationEvent::isEventTrigger);
}

void UISpinePlayAnimation::Register(engine::Registry& r) {
  r.Add<UISpinePlayAnimation, ZK_Auto_Inject_Components::AutoInjectComponents>("UISpinePlayAnimation")
      .Field("_nameAnimation", &UISpinePlayAnimation::_nameAnimation)
      .Field("_delayed", &UISpinePlayAnimation::_delayed)
      .Field("_trackIndex", &UISpinePlayAnimation::_trackIndex,
             engine::Between(0, engine::AnimationState::kMaxTracks - 1))
      .Field("_loopAnimation", &UISpinePlayAnimation::_loopAnimation)
      .Field("_arrSpineAnimationEvents", &UISpinePlayAnimation::_arrSpineAnimationEvents)
      .Field("_skeletonAnimation", &UISpinePlayAnimation::_skeletonAnimation)
      .Field("_elapsedTime", &UISpinePlayAnimation::_elapsedTime)
      .Field("_animDuration", &UISpinePlayAnimation::_animDuration)
      .Field("_isUpdate", &UISpinePlayAnimation::_isUpdate)
      .Method("OnPlay", &UISpinePlayAnimation::OnPlay)
      .Method("ClearTracks", &UISpinePlayAnimation::ClearTracks);
}

void UISpinePlayAnimation::OnPlay() {
  _elapsedTime = 0;
  try {
    engine::SkeletonGraphic* graphic = _skeletonAnimation.Get();
    engine::AnimationState* state = graphic ? graphic->animationState() : nullptr;
    // Thrown only to reach the catch below, so a missing skeleton and an unknown animation end in
    // the same log entry and the caller sees no exception.
    if (!state) throw std::runtime_error("no skeleton set");
    state->SetAnimation(_trackIndex, _nameAnimation, _loopAnimation);
    const engine::Animation* animation = state->data().FindAnimation(_nameAnimation);
    if (!animation) throw std::runtime_error("no such animation");
    _isUpdate = true;
    _animDuration = animation->duration();
  } catch (const std::exception&) {
    GameLogger::LogError("Skeleton Animation Play ", gameObject()->name());
  }
  // Trigger times are seconds from the start of the play: percent 0.5 of a 3 second animation
  // gives 1.5.
  skeletal::ArmTimeEvents(_arrSpineAnimationEvents, _animDuration, _plays);
}

void UISpinePlayAnimation::ClearTracks() {
  engine::SkeletonGraphic* graphic = _skeletonAnimation.Get();
  engine::AnimationState* state = graphic ? graphic->animationState() : nullptr;
  // Without a graphic or an animation state there is nothing to clear, and the call does nothing.
  if (!state) return;
  state->ClearTracks();
  state->SetEmptyAnimations(0);
}

void UISpinePlayAnimation::Update() {
  if (!_isUpdate) return;
  _elapsedTime += world().time().deltaTime;
  skeletal::FireDueTimeEvents(_arrSpineAnimationEvents, _elapsedTime, _plays);
  // Both values are read after the responses ran. If one called OnPlay successfully, the clock is
  // back at 0 and the new play goes on as long as its duration is above 0.
  if (_elapsedTime >= _animDuration) _isUpdate = false;
}
