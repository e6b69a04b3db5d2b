#pragma once
// Who runs the frames. On the desktop a loop here calls the frame, which waits out its
// own frame period. In a browser page the browser calls it at each animation frame,
// and nothing may wait: a waiting loop would hang the page.

#include <functional>

namespace engine {

class MainLoop {
 public:
  // Calls `frame` until it returns false. In a page this hands the frame to the
  // browser and does not return: what the frame uses must not live on the caller's
  // stack, so keep it in what `frame` owns.
  static void Run(std::function<bool()> frame);
  // True where the frames are paced by whoever calls them (the browser): no waiting
  // between frames, and no waiting for events.
  static bool pacedByHost();
};

}  // namespace engine
