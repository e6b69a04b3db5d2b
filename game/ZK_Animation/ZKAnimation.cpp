/*
 * Holds what the animation presets share: authored timing, callback lists and ways to start and
 * stop. Start and the authored entry point both lead to the virtual Play, which each preset
 * supplies.
 */
#include "game/ZK_Animation/ZKAnimation.h"

#include "engine/reflect/Registry.h"

namespace ZK_Animation {

void ZKAnimation::Register(engine::Registry& r) {
  r.Add<ZKAnimation, engine::Component>("ZK_Animation::ZKAnimation")
      .Field("isPlayStart", &ZKAnimation::isPlayStart)
      .Field("animDuration", &ZKAnimation::animDuration)
      .Field("delayed", &ZKAnimation::delayed)
      .Field("onStartAnimationEvent", &ZKAnimation::onStartAnimationEvent)
      .Field("onFinishAnimationEvent", &ZKAnimation::onFinishAnimationEvent)
      .Field("onKillAnimationEvent", &ZKAnimation::onKillAnimationEvent)
      .Method("In_ZKAnimation_PlayNoCallback", &ZKAnimation::In_ZKAnimation_PlayNoCallback)
      .Method("KillAnimation", &ZKAnimation::KillAnimation);
}

void ZKAnimation::Start() {
  // The null pointer becomes an empty std::function, so an implementation of Play has to test the
  // callback before calling it.
  if (isPlayStart) Play(nullptr);
}

void ZKAnimation::KillAnimation() {
  // Cleared before the list runs, so kill listeners already find no attached data.
  dataAnimation.Reset();
  onKillAnimationEvent.Invoke();
}

void ZKAnimation::In_ZKAnimation_PlayNoCallback() { Play(nullptr); }

void ZKAnimation::SetData(engine::Object* data) { dataAnimation = engine::Ref<engine::Object>(data); }

}  // namespace ZK_Animation
