#pragma once
// Where frames are drawn without a window, for screenshots: SDL's OpenGL renderer on its
// "offscreen" video driver (EGL with Mesa's software rasteriser), the same renderer a
// window uses. Where no EGL is available it is SDL's software renderer, said once in
// the log. One device of each kind serves the whole process; made on first use.

#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class DebugLog;

class HeadlessDevice {
 public:
  enum class Kind {
    Accelerated,  // offscreen OpenGL, or software where it cannot be had
    Software,     // SDL's software renderer only
  };

  // The process's device of `kind`; `log` hears the one line about a fallback. Null
  // only when not even the software renderer can be made.
  static HeadlessDevice* Get(Kind kind, DebugLog* log);
  // The kind the environment asks for: RIDDLESTAGE_RENDERER=software forces SDL's
  // software renderer.
  static Kind Preferred();

  SDL_Renderer* renderer() const { return renderer_; }
  // SDL's name of the renderer in use ("opengl", "software").
  const std::string& name() const { return name_; }
  // A target texture of this size to draw a frame into, kept for the next frame of the
  // same size; null when it cannot be made.
  SDL_Texture* Target(int width, int height);
  // Makes that target the one drawn into (false when it cannot be made), and back.
  bool BindTarget(int width, int height);
  void UnbindTarget();
  // Runs what was submitted so far (SDL batches draws until it must).
  void Flush();

 private:
  HeadlessDevice() = default;
  bool OpenAccelerated(std::string& why);
  bool OpenSoftware(std::string& why);

  SDL_Renderer* renderer_ = nullptr;
  std::string name_;
  SDL_Texture* target_ = nullptr;
  int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace engine
