#include "engine/platform/MainLoop.h"

#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

void Frame(void* state) {
  auto* frame = static_cast<std::function<bool()>*>(state);
  if ((*frame)()) return;
  emscripten_cancel_main_loop();
  delete frame;  // what the game owned goes with it
}

}  // namespace

void MainLoop::Run(std::function<bool()> frame) {
  // At the display's rate (requestAnimationFrame); simulating an endless loop unwinds
  // the caller's stack, so the frame goes to the heap first.
  emscripten_set_main_loop_arg(Frame, new std::function<bool()>(std::move(frame)), 0, 1);
}

bool MainLoop::pacedByHost() { return true; }
#else
void MainLoop::Run(std::function<bool()> frame) {
  while (frame()) {
  }
}

bool MainLoop::pacedByHost() { return false; }
#endif

}  // namespace engine
