#include "game/ZK_Animation/Presets/ZKTweenMoveToTarget.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace ZK_Animation {

void ZKTweenMoveToTarget::Register(engine::Registry& r) {
  r.Add<ZKTweenMoveToTarget, ZKTweenAnimation>("ZK_Animation::ZKTweenMoveToTarget")
      .Field("move", &ZKTweenMoveToTarget::move)
      .Field("target", &ZKTweenMoveToTarget::target)
      .Field("killZ", &ZKTweenMoveToTarget::killZ);
}

void ZKTweenMoveToTarget::Play(std::function<void()> callBack) {
  engine::Ref<engine::Transform> mover = move;
  if (!mover || !target) return;
  const engine::Vector3 end = target->position();
  // Game time on purpose: a paused game holds the move.
  PlayTween<engine::Vector3>(
      mover.Control(), end, [mover] { return mover->position(); },
      [mover](engine::Vector3 p) { mover->SetPosition(p); }, {.independent = false},
      [this, end, callBack = std::move(callBack)] {
        if (move) {
          // A target gone meanwhile leaves the mover where the tween put it.
          engine::Vector3 p = target ? target->position() : end;
          if (killZ) p.z = 0;
          move->SetPosition(p);
        }
        Finished(callBack);
      });
}

}  // namespace ZK_Animation
