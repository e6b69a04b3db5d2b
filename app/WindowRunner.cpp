#include "app/WindowRunner.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/Boot.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/render/SdlWindow.h"

namespace app {

namespace {

constexpr int kDefaultFrameRate = 60;
constexpr int kPausedWaitMs = 100;  // how often a minimised game checks for --seconds

enum class Outcome { Continue, Quit };

Outcome Apply(const engine::SdlWindow::Event& e, engine::World& world, bool& paused) {
  using Kind = engine::SdlWindow::Event::Kind;
  engine::Input& input = engine::Input::Of(world);
  switch (e.kind) {
    case Kind::Quit:
      return Outcome::Quit;
    case Kind::PointerDown:
      input.QueuePointerDown(e.position);
      break;
    case Kind::PointerUp:
      input.QueuePointerUp(e.position);
      break;
    case Kind::PointerMove:
      input.QueuePointerMove(e.position);
      break;
    case Kind::KeyDown:
      input.QueueKeyDown(e.key);
      break;
    case Kind::KeyUp:
      input.QueueKeyUp(e.key);
      break;
    case Kind::FocusGained:
      world.SetApplicationFocus(true);
      break;
    case Kind::FocusLost:
      world.SetApplicationFocus(false);
      break;
    case Kind::Minimized:
      paused = true;
      engine::AudioBackend::Of(world).SetApplicationPaused(true);
      world.SetApplicationPaused(true);
      break;
    case Kind::Restored:
      paused = false;
      engine::AudioBackend::Of(world).SetApplicationPaused(false);
      world.SetApplicationPaused(false);
      break;
  }
  return Outcome::Continue;
}

}  // namespace

int RunWindow(const Options& o) {
  std::string content, error;
  Project project;
  if (!PrepareContent(o, content, project, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  // The window first: without a display the game should not start (and write its data) at all.
  auto window = engine::SdlWindow::Open("riddlestage", project.screenSize, error);
  if (!window) {
    std::cerr << "riddlestage: cannot open a window: " << error << "\n"
              << "No display is available (is $DISPLAY set?). Run with --headless to play without a window.\n";
    return 1;
  }
  auto world = MakeWorld(content, project, o.seed, std::make_unique<engine::RealClock>());
  engine::Input::Install(*world);  // a no-op when the engine's UI already did it
  world->log().SetEcho(true);  // so that a missing audio device is said on the console
  engine::MixerAudioBackend::InstallOrStaySilent(*world);
  if (!StartGame(*world, o, project, /*window*/ true, error)) {
    std::cerr << error << "\n";
    return 1;
  }

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  auto timeUp = [&] { return o.seconds && std::chrono::duration<double>(Clock::now() - start).count() >= *o.seconds; };
  bool paused = false;
  engine::SdlWindow::Event e;
  while (true) {
    const Clock::time_point frameStart = Clock::now();
    bool quit = false;
    while (!quit && window->Poll(e)) quit = Apply(e, *world, paused) == Outcome::Quit;
    if (quit) break;
    if (paused) {
      // A minimised game stands still, as on a phone in the background.
      if (window->Wait(e, kPausedWaitMs) && Apply(e, *world, paused) == Outcome::Quit) break;
      if (timeUp()) break;
      continue;
    }
    world->Step();
    if (world->quitRequested()) break;
    window->Present(*world);
    if (timeUp()) break;

    const int fps = world->time().targetFrameRate > 0 ? world->time().targetFrameRate : kDefaultFrameRate;
    const auto frameEnd =
        frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    std::this_thread::sleep_until(frameEnd);
  }
  return 0;
}

}  // namespace app
