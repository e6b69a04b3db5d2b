#include "engine/render/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/World.h"
#include "engine/render/RenderResources.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr float kDesktopShare = 0.9f;  // leave room for the desktop's panels and the title bar
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, Vector2 screenSize, std::string& error) {
  if (!(screenSize.x >= 1) || !(screenSize.y >= 1) || screenSize.x > Renderer::kMaxSide ||
      screenSize.y > Renderer::kMaxSide) {
    error = "the screen size is not a drawable picture size";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display to open a window on (") + SDL_GetError() + ")";
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing; a game nobody can see
  // is only wanted when asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display to open a window on (SDL found only its \"" + driver + "\" driver)";
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->screen_ = screenSize;

  float scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
    scale = std::min({1.0f, kDesktopShare * static_cast<float>(usable.w) / screenSize.x,
                      kDesktopShare * static_cast<float>(usable.h) / screenSize.y});
  const int width = std::max(1, static_cast<int>(std::lround(screenSize.x * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(screenSize.y * scale)));

  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return nullptr;  // the destructor gives the video subsystem back
  }
  // The GPU, in step with the display where it can be; SDL's software renderer otherwise.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    error = std::string("cannot draw into the window (") + SDL_GetError() + ")";
    return nullptr;
  }
  w->UpdateViewport();
  SDL_AddEventWatch(&SdlWindow::OnEvent, w.get());
  w->watching_ = true;
  return w;
}

// Called as SDL queues each event, so no event the game's own loop takes is missed.
int SdlWindow::OnEvent(void* window, SDL_Event* event) {
  auto* self = static_cast<SdlWindow*>(window);
  if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
    self->exposed_ = true;
    self->canvasLost_ = true;
  } else if (event->type == SDL_WINDOWEVENT && self->window_ &&
             event->window.windowID == SDL_GetWindowID(self->window_)) {
    switch (event->window.event) {
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESTORED:
        self->exposed_ = true;
        break;
      default:
        break;
    }
  }
  return 1;
}

SdlWindow::~SdlWindow() {
  if (watching_) SDL_DelEventWatch(&SdlWindow::OnEvent, this);
  if (canvas_) SDL_DestroyTexture(canvas_);
  // Worlds drawn here let go of their textures before the renderer they live on goes.
  RenderResources::ReleaseAllOn(renderer_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::UpdateViewport() {
  int ow = 0, oh = 0, ww = 0, wh = 0;
  if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (ww > 0 && wh > 0)
    pixelsPerPoint_ = {static_cast<float>(ow) / static_cast<float>(ww),
                       static_cast<float>(oh) / static_cast<float>(wh)};
  const float s = std::min(static_cast<float>(ow) / screen_.x, static_cast<float>(oh) / screen_.y);
  const float vw = std::max(1.0f, std::round(screen_.x * s)), vh = std::max(1.0f, std::round(screen_.y * s));
  viewport_ = {std::floor((static_cast<float>(ow) - vw) / 2), std::floor((static_cast<float>(oh) - vh) / 2), vw, vh};
}

// Brings the canvas up to the prepared frame: what changed since the frame it holds, or
// all of it when it is new. False when there is no canvas (the frame is then drawn
// straight into the window).
bool SdlWindow::DrawOnCanvas(Renderer& renderer, int width, int height) {
  bool fresh = canvasLost_.exchange(false);
  if (!canvas_ || canvasWidth_ != width || canvasHeight_ != height) {
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    canvasWidth_ = canvas_ ? width : 0;
    canvasHeight_ = canvas_ ? height : 0;
    if (canvas_) {
      // Copied over the window as it is: no blending, texel for pixel.
      SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
    }
    fresh = true;
  }
  if (!canvas_ || SDL_SetRenderTarget(renderer_, canvas_) != 0) return false;
  if (fresh)
    renderer.Draw();
  else
    renderer.DrawChanges();
  SDL_SetRenderTarget(renderer_, nullptr);
  return true;
}

uint32_t SdlWindow::windowId() const { return SDL_GetWindowID(window_); }

Vector2 SdlWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vector2 SdlWindow::WindowToScreen(float x, float y) const {
  const float px = x * pixelsPerPoint_.x, py = y * pixelsPerPoint_.y;
  return {(px - viewport_.x) * screen_.x / viewport_.width,
          screen_.y - (py - viewport_.y) * screen_.y / viewport_.height};
}

void SdlWindow::Present(World& world) {
  ++framesPresented_;
  // The game may change its screen size; pointer mapping follows what is shown.
  if (const Vector2 s = world.ScreenSize();
      s.x >= 1 && s.y >= 1 && s.x <= Renderer::kMaxSide && s.y <= Renderer::kMaxSide)
    screen_ = s;
  UpdateViewport();
  const int vw = static_cast<int>(viewport_.width), vh = static_cast<int>(viewport_.height);
  // Drawn at the window's size, not the world's: no second scaling.
  Renderer& renderer = Renderer::Of(world);
  const bool changed = renderer.Prepare(world, renderer_, {static_cast<float>(vw), static_cast<float>(vh)});
  const Vector2 drawable = DrawableSize();
  if (!changed && !exposed_ && viewport_ == shownViewport_ && drawable == shownDrawable_) return;
  exposed_ = false;
  shownViewport_ = viewport_;
  shownDrawable_ = drawable;
  const bool onCanvas = DrawOnCanvas(renderer, vw, vh);
  SDL_RenderSetViewport(renderer_, nullptr);
  // The bars beside a letterboxed screen are black; a frame that paints all of its
  // screen needs no clear under it.
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const bool fills = viewport_ == Rect(0, 0, static_cast<float>(ow), static_cast<float>(oh));
  if (!fills || (!onCanvas && !renderer.coversTarget())) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  const SDL_Rect area{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y), vw, vh};
  if (onCanvas) {
    SDL_RenderCopy(renderer_, canvas_, nullptr, &area);
  } else {
    SDL_RenderSetViewport(renderer_, &area);
    renderer.Draw();
    SDL_RenderSetViewport(renderer_, nullptr);
  }
  SDL_RenderPresent(renderer_);
  ++framesDrawn_;
}

}  // namespace engine
