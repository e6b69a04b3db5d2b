/*
 * Opens SDL renderers that need no visible window and shares them across the process. Get hands
 * out a device, opening it on first use and turning to the software one when offscreen OpenGL
 * fails. A frame is drawn between BindTarget and UnbindTarget into a texture the device owns, and
 * Flush pushes out batched draws. The shared pointers and the SDL hints are changed without a
 * lock.
 */
#include "engine/render/HeadlessDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/DebugLog.h"

namespace engine {

namespace {

struct Devices {
  HeadlessDevice* accelerated = nullptr;
  HeadlessDevice* software = nullptr;
  // Remembers a failed attempt as well, so later calls go straight to software without repeating
  // the slow start or the log line.
  bool acceleratedTried = false;
};

Devices& All() {
  // Kept until the process ends: worlds come and go, and an EGL context is slow to make.
  static Devices devices;
  return devices;
}

std::string RendererName(SDL_Renderer* r) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "unknown";
}

}  // namespace

HeadlessDevice::Kind HeadlessDevice::Preferred() {
  const char* v = std::getenv("RIDDLESTAGE_RENDERER");
  return v && std::strcmp(v, "software") == 0 ? Kind::Software : Kind::Accelerated;
}

HeadlessDevice* HeadlessDevice::Get(Kind kind, DebugLog* log) {
  Devices& d = All();
  if (kind == Kind::Accelerated) {
    if (d.accelerated) return d.accelerated;
    if (!d.acceleratedTried) {
      d.acceleratedTried = true;
      auto* device = new HeadlessDevice();
      std::string why;
      if (device->OpenAccelerated(why)) return d.accelerated = device;
      delete device;
      if (log) log->Log("Renderer: no offscreen OpenGL (" + why + "); screenshots use SDL's software renderer");
    }
  }
  if (!d.software) {
    auto* device = new HeadlessDevice();
    std::string why;
    if (!device->OpenSoftware(why)) {
      delete device;
      if (log) log->LogError("Renderer: cannot make SDL's software renderer: " + why);
      return nullptr;
    }
    d.software = device;
  }
  return d.software;
}

bool HeadlessDevice::OpenAccelerated(std::string& why) {
  // SDL turns batching off by default when a render driver is named by hint, as happens below, so
  // it is asked for explicitly.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    // Video already runs on another driver (a window is open); it draws there.
    const char* current = SDL_GetCurrentVideoDriver();
    if (!current || std::strcmp(current, "offscreen") != 0) {
      why = std::string("video runs on the \"") + (current ? current : "?") + "\" driver";
      return false;
    }
  }
  // The override priority beats an SDL_VIDEODRIVER set in the environment. The hint is cleared
  // right after the start, whether it worked or not, so that a later start of video is not sent to
  // "offscreen".
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  const int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
  if (rc != 0) {
    why = SDL_GetError();
    return false;
  }
  // The hidden window only carries the GL context. Its 16x16 size does not limit frames, which go
  // to target textures.
  SDL_Window* window = SDL_CreateWindow("riddlestage", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // Desktop OpenGL is tried before OpenGL ES. When both fail, `why` holds the message of the
  // second.
  for (const char* driver : {"opengl", "opengles2"}) {
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, driver, SDL_HINT_OVERRIDE);
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, nullptr, SDL_HINT_OVERRIDE);
    if (renderer_) break;
    why = SDL_GetError();
  }
  if (!renderer_) {
    SDL_DestroyWindow(window);
    // Gives back the reference taken by SDL_InitSubSystem above; the window has to go first, while
    // video still runs.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  name_ = RendererName(renderer_);
  return true;
}

bool HeadlessDevice::OpenSoftware(std::string& why) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    why = SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface);  // draws into target textures; the surface is only its home
  if (!renderer_) {
    why = SDL_GetError();
    SDL_FreeSurface(surface);
    return false;
  }
  name_ = RendererName(renderer_);
  return true;
}

SDL_Texture* HeadlessDevice::Target(int width, int height) {
  if (target_ && targetWidth_ == width && targetHeight_ == height) return target_;
  // A change of size destroys the old texture, so a pointer returned earlier is dead after a call
  // with other dimensions. If creation fails the stored size becomes 0x0 and the next call tries
  // again.
  if (target_) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  targetWidth_ = target_ ? width : 0;
  targetHeight_ = target_ ? height : 0;
  return target_;
}

}  // namespace engine

namespace engine {

bool HeadlessDevice::BindTarget(int width, int height) {
  SDL_Texture* t = Target(width, height);
  return t && SDL_SetRenderTarget(renderer_, t) == 0;
}

void HeadlessDevice::UnbindTarget() { SDL_SetRenderTarget(renderer_, nullptr); }

void HeadlessDevice::Flush() { SDL_RenderFlush(renderer_); }

}  // namespace engine
