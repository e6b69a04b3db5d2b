#pragma once
// A frame's drawing as the drawables asked for it, kept so that the next frame can be
// compared with it, then handed to SDL_Renderer as cheaply as the same pixels allow:
//  - what a later opaque draw over the whole target hides is not drawn;
//  - what draws no pixel (no alpha, outside the target or the clip) is not recorded;
//  - pictures that are opaque everywhere they draw go without blending (the result is
//    the same: blending an opaque colour replaces what is below);
//  - runs of triangles on one texture with one blend and one clip go as one call;
//  - over a target that still shows the frame before, only the part where the two frames
//    differ is drawn again (everything that reaches it, in order).
// The order of what is drawn is the order it was asked for.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/RenderContext.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class DrawList {
 public:
  // What the last Submit did, for benchmarks and tests.
  struct Stats {
    int commands = 0;    // recorded
    int covered = 0;     // left out under a later opaque draw over the whole target
    int opaque = 0;      // drawn without blending although asked to blend
    int calls = 0;       // SDL draw calls made
    long long area = 0;  // pixels drawn over: the whole target, or the part that changed
  };

  // Starts an empty frame for `renderer`'s target of `targetSize` pixels.
  void Reset(SDL_Renderer* renderer, Vector2 targetSize);

  // The clip rectangle for what follows, in target pixels (SDL's, whole pixels), or none.
  void SetClip(const Rect* pixels);
  // A plain colour over the whole target.
  void Fill(Color32 color, BlendMode blend);
  // Triangles of `vertices` by `indices` (three vertices a triangle without indices).
  void Geometry(const Texture* texture, BlendMode blend, std::span<const Vertex> vertices,
                std::span<const int> indices);
  // A whole picture on an upright or turned rectangle (SDL's own copy), `dst` around its
  // centre before turning it by `angle` degrees clockwise; `flip` as SDL_RendererFlip.
  void Copy(const Texture& texture, BlendMode blend, Color32 modulation, Rect dst, double angle, int flip);

  // Draws the frame on the renderer it was recorded for; the viewport is the caller's.
  void Submit();
  // Draws over a target that shows `before` only what differs from it, and says so;
  // false (and nothing drawn) when the frames are too different for that to pay.
  bool SubmitChanges(const DrawList& before);
  const Stats& stats() const { return stats_; }

  // The same frame: the same target, the same draws of the same textures, the same
  // vertices and clips. Drawing it again would change no pixel.
  bool SameAs(const DrawList& other) const;
  // Whether the frame paints every pixel of its target opaquely, so that nothing drawn
  // there before it shows.
  bool coversTarget() const { return cover_ >= 0; }
  size_t size() const { return commands_.size(); }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  enum class Kind : uint8_t { Fill, Geometry, Copy };
  struct Command {
    Kind kind = Kind::Fill;
    BlendMode blend = BlendMode::Blend;  // as asked
    bool replaces = false;               // every pixel drawn ends as the source alone: no blending needed
    bool covers = false;                 // and every pixel of the target is drawn
    uint64_t textureId = 0;
    SDL_Texture* texture = nullptr;
    Color32 color;  // a fill's colour, a copy's modulation
    int clip = -1;  // into clips_
    Rect dst;       // a copy's rectangle
    Rect bounds;    // every pixel it may touch lies inside (NaN: unknown)
    double angle = 0;
    int flip = 0;
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    friend bool operator==(const Command&, const Command&) = default;
  };
  struct Clip {
    int x, y, w, h;
    friend bool operator==(const Clip&, const Clip&) = default;
  };
  bool Visible(Rect bounds) const;
  bool CoversTarget(Rect bounds) const;
  void Push(const Command& c);
  static BlendMode Effective(const Command& c);
  bool ViewportIsWholeOutput() const;
  void DrawGeometryRun(size_t from, size_t to);
  bool SameCommand(size_t i, const DrawList& other) const;
  void SubmitIn(const Clip* area);
  void ApplyClip(int clip, const Clip* area);

  SDL_Renderer* renderer_ = nullptr;
  Vector2 target_;
  std::vector<Command> commands_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Clip> clips_;
  int clip_ = -1;
  int cover_ = -1;           // the last command that covers the target
  std::vector<int> merged_;  // indices of a run of geometry, rebased onto its first vertex
  Stats stats_;
};

}  // namespace engine
