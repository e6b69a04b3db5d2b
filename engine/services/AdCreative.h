#pragma once
// The picture of a simulated ad: a two-tone gradient in the network's colours, a play
// mark for video formats, and a bar along the bottom that fills until the ad may be
// closed. Drawn through the render context like any canvas graphic.

#include "engine/base/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

class AdCreative : public Graphic {
 public:
  void SetColors(Color top, Color bottom) {
    top_ = top;
    bottom_ = bottom;
  }
  void SetPlayMark(bool show) { playMark_ = show; }
  // 0..1; below 0 no bar is drawn.
  void SetProgress(float p) { progress_ = p; }
  float progress() const { return progress_; }

  void Draw(RenderContext& ctx) override;

 private:
  Color top_{0.2f, 0.4f, 0.9f, 1}, bottom_{0.1f, 0.2f, 0.5f, 1};
  bool playMark_ = false;
  float progress_ = -1;
};

}  // namespace engine
