/*
 * Logs the time passed to OnReturn; the rest of the behaviour comes from the base class of the
 * same name in the global namespace.
 */
#include "game/Utility/Time/AppBackgroundTimeTracker.h"

#include "engine/core/TextFormat.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace ZK_Time {

void AppBackgroundTimeTracker::Register(engine::Registry& r) {
  // The leading :: is needed, because inside ZK_Time the plain name means this class and not its
  // base.
  r.Add<AppBackgroundTimeTracker, ::AppBackgroundTimeTracker>("ZK_Time::AppBackgroundTimeTracker");
}

void AppBackgroundTimeTracker::OnReturn(float elapsed) {
  world().log().Log("Time in Background: " + engine::text::FormatFloat(elapsed));
}

}  // namespace ZK_Time
