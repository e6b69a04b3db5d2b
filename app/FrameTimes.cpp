/*
 * Keeps running totals of frame work times and the place of the longest one. The caller alternates
 * Waited and Presented; the span between them goes to Count, and Report sums up at the end.
 */
#include "app/FrameTimes.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/GameQueries.h"

namespace app {

bool FrameTimes::Wanted() {
  const char* v = std::getenv("RIDDLESTAGE_FRAME_TIMES");
  return v && *v && std::string(v) != "0";
}

void FrameTimes::Presented(engine::World& world) {
  // The first frame follows the boot, not a wait: it is the launch, timed elsewhere.
  if (waitEnded_ == std::chrono::steady_clock::time_point{}) return;
  Count(world, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - waitEnded_).count());
}

void FrameTimes::Count(engine::World& world, double ms) {
  ++frames_;
  // Both limits are exclusive and a frame can count in both: 41.3 ms adds one to over33_ only, 60
  // ms adds to both, and 33.0 to neither.
  over33_ += ms > 33;
  over50_ += ms > 50;
  // Ordinary frames leave here, before the level lookup and the string building, so measuring adds
  // little to what it measures.
  if (ms <= 33 && ms <= longestMs_) return;
  const engine::Scene* scene = world.activeScene();
  std::string where = scene ? scene->path() : "no scene";
  if (const std::string level = game::LevelShown(world); !level.empty()) where += ", " + level;
  if (ms > 33)
    std::fprintf(stderr, "frame times: %.1f ms at frame %d (%s)\n", ms, world.time().frameCount, where.c_str());
  if (ms <= longestMs_) return;
  longestMs_ = ms;
  longestFrame_ = world.time().frameCount;
  longestWhere_ = std::move(where);
}

void FrameTimes::Report(std::ostream& out) const {
  char longest[32];
  std::snprintf(longest, sizeof longest, "%.1f", longestMs_);
  out << "frame times: " << frames_ << " frames, " << over33_ << " over 33 ms, " << over50_ << " over 50 ms, longest "
      << longest << " ms at frame " << longestFrame_ << " (" << longestWhere_ << ")\n";
}

}  // namespace app
