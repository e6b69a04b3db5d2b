#pragma once
// Base of the animation presets placed on scene objects: timing, the authored start /
// finish / kill lists, and the entry points authored lists and code use to play them.

#include <functional>

#include "engine/base/Object.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace ZK_Animation {

class ZKAnimation : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  // Stops a running animation where it is. The base clears the attached data and tells
  // the kill list.
  virtual void KillAnimation();
  // callBack (may be empty) runs once when the animation completes normally.
  virtual void Play(std::function<void()> callBack) = 0;

  // What authored callback lists bind to.
  void In_ZKAnimation_PlayNoCallback();

  float AnimDuration() const { return animDuration; }
  void SetData(engine::Object* data);

  void Start() override;

  bool isPlayStart = false;
  float animDuration = 0;
  float delayed = 0;
  // Authored alongside the others; nothing here invokes it.
  engine::CallbackList<> onStartAnimationEvent;
  engine::CallbackList<> onFinishAnimationEvent;
  engine::CallbackList<> onKillAnimationEvent;
  // Opaque data attached by SetData; not authored.
  engine::Ref<engine::Object> dataAnimation;
};

}  // namespace ZK_Animation
