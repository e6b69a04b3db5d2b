#include "app/WindowRunner.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "app/Boot.h"
#include "app/FrameTimes.h"
#include "app/PlayerScript.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/content/ContentWatcher.h"
#include "engine/core/Clock.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/render/SdlWindow.h"
#include "engine/store/SettingsStore.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultFrameRate = 60;
constexpr int kPausedWaitMs = 100;  // how often a minimised game checks for --seconds

// Keeps frames to the game's target rate. Frames are due on a fixed schedule, so a
// late frame does not push every later one back; a game that fell far behind (a
// breakpoint, a slow disk) starts a new schedule instead of racing to catch up.
class FramePacer {
 public:
  void Wait(const engine::World& world) {
    if (engine::MainLoop::pacedByHost()) return;  // the browser calls each frame when due
    const int target = world.time().targetFrameRate;
    const int fps = target > 0 ? target : kDefaultFrameRate;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    const Clock::time_point now = Clock::now();
    if (next_ == Clock::time_point{} || now - next_ > 4 * period) next_ = now;
    next_ += period;
    std::this_thread::sleep_until(next_);
  }
  void Reset() { next_ = {}; }

 private:
  Clock::time_point next_{};
};

// Everything the window and the device tell the game.
class WindowHost {
 public:
  WindowHost(engine::SdlWindow& window, const Options& options)
      : window_(window),
        options_(options),
        events_([&window](float x, float y) { return window.WindowToScreen(x, y); }) {
    if (FrameTimes::Wanted()) frameTimes_ = std::make_unique<FrameTimes>();
  }
  ~WindowHost() {
    if (frameTimes_) frameTimes_->Report(std::cerr);
  }

  // The screen, sound and input of a new world, before its first scene loads.
  void Prepare(engine::World& world) {
    engine::Input::Install(world);  // a no-op when the engine's UI already did it
    world.log().SetEcho(true);      // so that a missing audio device is said on the console
    if (presented_) engine::MixerAudioBackend::InstallOrStaySilent(world);  // else after the first frame
    engine::Screen& screen = engine::Screen::Of(world);
    // Unless a screen shape was asked for, the screen is the window: resizing it
    // reshapes the game, and the canvases' scalers fit the layout to it.
    if (!options_.screen) screen.SetResolution(window_.DrawableSize());
    if (!options_.dpi) screen.SetDpi(engine::PlatformEvents::DisplayDpi());
  }

  // Hands the waiting events to the world; false when the player closed the window.
  // With `playerInput` false (a script plays), only the window's own events count.
  bool Pump(engine::World& world, bool playerInput) {
    engine::PlatformEvent e;
    while (events_.Poll(e))
      if (!Apply(e, world, playerInput)) return false;
    return true;
  }
  // Waits for an event while the game is in the background.
  bool WaitWhilePaused(engine::World& world, bool playerInput) {
    engine::PlatformEvent e;
    if (!engine::MainLoop::pacedByHost() && events_.Wait(e, kPausedWaitMs) && !Apply(e, world, playerInput))
      return false;
    return Pump(world, playerInput);
  }
  bool paused() const { return paused_; }

  void Present(engine::World& world) {
    window_.Present(world);
    if (frameTimes_) frameTimes_->Presented(world);
    if (!presented_) {
      presented_ = true;
      AfterFirstPresent(world, options_, window_.DrawableSize());
    }
    pacer_.Wait(world);
    if (frameTimes_) frameTimes_->Waited();
  }
  // How many frames the run showed and how many of them had to be drawn: the window
  // benchmark reads it, and it says at a glance whether idle frames cost anything.
  void SayFrames(engine::World& world) const {
    world.log().Log("Window: " + std::to_string(window_.framesPresented()) + " frames, " +
                    std::to_string(window_.framesDrawn()) + " drawn");
  }

 private:
  bool Apply(const engine::PlatformEvent& e, engine::World& world, bool playerInput) {
    using Kind = engine::PlatformEvent::Kind;
    engine::Input& input = engine::Input::Of(world);
    switch (e.kind) {
      case Kind::Quit:
        return false;
      case Kind::PointerDown:
        if (playerInput) input.QueuePointerDown(e.position);
        break;
      case Kind::PointerUp:
        if (playerInput) input.QueuePointerUp(e.position);
        break;
      case Kind::PointerMove:
        if (playerInput) input.QueuePointerMove(e.position);
        break;
      case Kind::Scroll:
        if (playerInput) input.QueueScroll(e.position, e.scroll);
        break;
      case Kind::KeyDown:
        if (playerInput) input.QueueKeyDown(e.key);
        break;
      case Kind::KeyUp:
        if (playerInput) input.QueueKeyUp(e.key);
        break;
      case Kind::FocusGained:
        world.SetApplicationFocus(true);
        break;
      case Kind::FocusLost:
        world.SetApplicationFocus(false);
        break;
      case Kind::Paused:
        // X11 hides a new window once as it maps it (shown, hidden, shown): that is no
        // trip to the background, and must not flush the stores before the first frame.
        if (!presented_) break;
        paused_ = true;
        engine::AudioBackend::Of(world).SetApplicationPaused(true);
        world.SetApplicationPaused(true);
        // The system may stop a game in the background without a word.
        if (auto* store = world.TryGet<engine::SettingsStore>()) store->Sync();
        break;
      case Kind::Resumed:
        paused_ = false;
        pacer_.Reset();
        if (frameTimes_) frameTimes_->Waited();  // time in the background is no frame's work
        engine::AudioBackend::Of(world).SetApplicationPaused(false);
        world.SetApplicationPaused(false);
        break;
      case Kind::Resized:
        if (!options_.screen) engine::Screen::Of(world).SetResolution(e.size);
        break;
    }
    return true;
  }

  engine::SdlWindow& window_;
  const Options& options_;
  engine::PlatformEvents events_;
  FramePacer pacer_;
  std::unique_ptr<FrameTimes> frameTimes_;  // when asked for
  bool paused_ = false;
  bool presented_ = false;
};

// A player script in the window: on the virtual clock as headless, so it plays the
// same, but every frame is shown and paced so that it can be watched.
int RunScriptInWindow(const Options& o, const Project& project, const std::string& content, WindowHost& host) {
  PlayerScript script;
  std::string error;
  if (!script.Load(o.script, error)) {
    std::cerr << error << "\n";
    return 2;
  }
  ScriptHost scriptHost(script.WithStartScene(o), project, content);
  bool closed = false;
  scriptHost.OnNewWorld([&host, &closed](engine::World& world) {
    host.Prepare(world);
    world.AddPhaseHook(engine::FramePhase::Render, [&host, &closed, &world] {
      if (closed) return;
      if (!host.Pump(world, /*playerInput*/ false)) {
        closed = true;
        world.Quit();
        return;
      }
      host.Present(world);
    });
  });
  if (!scriptHost.Start(error)) {
    std::cerr << error << "\n";
    return 1;
  }
  const int rc = script.Run(scriptHost, std::cerr);
  host.SayFrames(scriptHost.world());
  return rc;
}

}  // namespace

int RunWindow(const Options& o) {
  std::string content, error;
  Project project;
  if (!PrepareContent(o, content, project, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  if (!SafeAreaFitsStartScreen(o, project, error)) {
    std::cerr << "riddlestage: " << error << "\n";
    return 2;
  }
  if (!o.script.empty() && !PlayerScript().Load(o.script, error)) {
    std::cerr << error << "\n";
    return 2;  // a script that cannot be read or checked is a wrong command line
  }
  // The window first: without a display the game should not start (and write its data) at all.
  const engine::Vector2 shape =
      o.screen ? engine::Vector2{static_cast<float>(o.screen->width), static_cast<float>(o.screen->height)}
               : project.screenSize;
  auto window = engine::SdlWindow::Open("riddlestage", shape, error);
  if (!window) {
    std::cerr << "riddlestage: cannot open a window: " << error << "\n"
              << "No display is available (is $DISPLAY set?). Run with --headless to play without a window.\n";
    return 1;
  }
  // What the frames use is owned by the loop: in a page this function returns before
  // the first frame, and its stack is gone.
  struct Game {
    Options options;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<WindowHost> host;
    std::unique_ptr<engine::World> world;
  };
  auto game = std::make_shared<Game>();
  game->options = o;
  game->window = std::move(window);
  game->host = std::make_unique<WindowHost>(*game->window, game->options);
  WindowHost& host = *game->host;
  if (!o.script.empty()) return RunScriptInWindow(game->options, project, content, host);

  game->world =
      MakeGameWorld(content, project, game->options, /*window*/ true, std::make_unique<engine::RealClock>(), error);
  if (game->world) host.Prepare(*game->world);
  if (!game->world || !StartGame(*game->world, game->options, project, error)) {
    std::cerr << error << "\n";
    return 1;
  }

  auto* watcher = game->world->TryGet<engine::ContentWatcher>();  // the world's clock is real time here
  const Clock::time_point start = Clock::now();
  engine::MainLoop::Run([game, watcher, start] {
    WindowHost& host = *game->host;
    engine::World& world = *game->world;
    const std::optional<double>& seconds = game->options.seconds;
    auto timeUp = [&] { return seconds && std::chrono::duration<double>(Clock::now() - start).count() >= *seconds; };
    if (!host.Pump(world, /*playerInput*/ true)) return false;
    if (host.paused()) {
      // A minimised game stands still, as on a phone in the background.
      return host.WaitWhilePaused(world, true) && !timeUp();
    }
    world.Step();
    if (world.quitRequested()) return false;
    host.Present(world);
    if (watcher) watcher->PollWhenDue();
    return !timeUp();
  });
  if (!engine::MainLoop::pacedByHost()) host.SayFrames(*game->world);  // a page's frames have not run yet
  return 0;
}

}  // namespace app
