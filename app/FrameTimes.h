#pragma once
// How long each window frame's work took in real time (from the end of the pacer's wait
// to the frame presented: the pacer's sleep is not work), counted against the hitches a
// player sees. Asked for with RIDDLESTAGE_FRAME_TIMES=1, reported on stderr as the
// window closes, in one line a benchmark reads (and a line for each frame over 33 ms as
// it happens):
//   frame times: 9000 frames, 2 over 33 ms, 0 over 50 ms, longest 41.3 ms at frame 812 (Scenes/Game.json, level 3 stage
//   1)

#include <chrono>
#include <ostream>
#include <string>

namespace engine {
class World;
}

namespace app {

class FrameTimes {
 public:
  // On when the environment asks for the report.
  static bool Wanted();

  // The frame was presented; its work began when the last wait ended.
  void Presented(engine::World& world);
  // Counts one frame whose work took `ms`, in the world as it is now.
  void Count(engine::World& world, double ms);
  // The pacer's wait ended: the next frame's work begins.
  void Waited() { waitEnded_ = std::chrono::steady_clock::now(); }
  void Report(std::ostream& out) const;

  int frames() const { return frames_; }
  int longestFrame() const { return longestFrame_; }
  const std::string& longestWhere() const { return longestWhere_; }
  int over33() const { return over33_; }
  int over50() const { return over50_; }
  double longestMs() const { return longestMs_; }

 private:
  std::chrono::steady_clock::time_point waitEnded_{};
  int frames_ = 0, over33_ = 0, over50_ = 0;
  double longestMs_ = 0;
  int longestFrame_ = 0;
  std::string longestWhere_;
};

}  // namespace app
