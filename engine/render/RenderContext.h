#pragma once
// What a drawable draws with during one frame: triangles in target pixels (textured or
// plain), colour and alpha modulation, blend modes, a stack of clip rectangles and the
// textures of sprites and labels. Positions are target pixels, x right and y down from
// the target's top-left corner; ToTarget brings world points there through the camera
// the current layer is seen through.
//
// A drawable never keeps a Texture past the frame: the context owns them.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Camera;
class DrawList;
class Object;
class Transform;
class RenderResources;
class Sprite;
class World;
struct TextRun;
enum class TextAnchor;

// A colour as the GPU takes it (0..255 per channel, straight alpha).
struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  static Color32 From(Color c);
  friend bool operator==(Color32, Color32) = default;
};

struct Vertex {
  Vector2 position;  // target pixels
  Color32 color;     // multiplies the texture's colour (the whole colour without a texture)
  Vector2 uv;        // 0..1 across the texture, v down from its top row
};

enum class BlendMode {
  Blend,     // over what is there, by alpha
  Additive,  // adds light
  Multiply,  // darkens by the colour
  Opaque,    // replaces what is there
};

// A picture on the drawing device.
struct Texture {
  SDL_Texture* handle = nullptr;
  int width = 0, height = 0;
  // Never the same for two textures made in the process, where a handle may be reused
  // once freed: a frame drawn with a texture made since is a different frame.
  uint64_t id = 0;
  bool opaque = false;  // every pixel's alpha is 255: drawn at full alpha it needs no blending
  static uint64_t NewId();
};

// A label's text made into a picture: where its lower-left corner sits, in label pixels
// from the lower-left corner of the label's rectangle (y up), and its size in pixels.
struct LabelPicture {
  const Texture* texture = nullptr;
  Vector2 offset;
  Vector2 size;
};

// A transform's local-to-world mapping read once, for the many points of one drawable
// (each read of a world position walks up the hierarchy).
struct LocalToWorld {
  explicit LocalToWorld(const Transform& t);
  Vector3 operator()(Vector3 local) const { return position + rotation * Vector3::Scale(scale, local); }
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// One per world renderer, kept between frames so its buffers are not made again.
class RenderContext {
 public:
  RenderContext(World& world, RenderResources& resources);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // Starts a frame on `renderer`'s current target of `targetSize` pixels; `screen` is the
  // world's screen in its own pixels, stretched over the target. Stacks start empty.
  // What is drawn is recorded into `list`, for the caller to compare and submit; without
  // one, into the context's own list, drawn at End.
  void Begin(SDL_Renderer* renderer, Vector2 targetSize, Vector2 screen, DrawList* list = nullptr);
  void End();

  World& world() const { return world_; }
  Vector2 targetSize() const { return target_; }
  // Target pixels per world screen pixel, along x and y.
  Vector2 pixelsPerScreenPixel() const { return {kx_, ky_}; }

  // The camera world points are seen through; null draws in screen pixels (overlays).
  const Camera* view() const { return view_; }
  void SetView(const Camera* camera) { view_ = camera; }
  // A world point in target pixels; `z` gets its distance in front of the camera (negative
  // behind it) when asked for.
  Vector2 ToTarget(Vector3 worldPoint, float* z = nullptr) const;

  // --- modulation: every colour given to the calls below is multiplied by the alpha in force.
  // Canvas groups push their alpha for their subtree; `ignoreOuter` starts afresh.
  void PushAlpha(float alpha, bool ignoreOuter = false);
  void PopAlpha();
  float alpha() const { return alpha_; }
  // `c` with the alpha in force applied, as vertex bytes.
  Color32 Modulate(Color c) const;

  void SetBlendMode(BlendMode mode) { blend_ = mode; }
  BlendMode blendMode() const { return blend_; }

  // --- clipping: nothing is drawn outside the clip in force. A pushed rectangle (target
  // pixels) is cut to the one around it, so nested masks only ever shrink.
  void PushClip(Rect targetPixels);
  void PopClip();
  // The clip in force; the whole target when nothing is pushed.
  Rect clip() const;
  // True when nothing inside `bounds` (target pixels) can show through the clip.
  bool ClippedAway(Rect bounds) const;

  // --- geometry. Vertex colours are taken as they are: pass them through Modulate.
  // Triangles of `vertices`, three indices each (or three vertices each without indices).
  void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices = {});
  // A parallelogram from its lower-left corner along its bottom edge `u` and left edge `v`
  // (all target pixels), showing the part `uv` of the texture (x, y from its lower-left,
  // 0..1), tinted by `tint` and the alpha in force. Without a texture it is a plain fill.
  void DrawQuad(const Texture* texture, Vector2 origin, Vector2 u, Vector2 v, Color tint, Rect uv = {0, 0, 1, 1});
  void FillQuad(Vector2 origin, Vector2 u, Vector2 v, Color color) { DrawQuad(nullptr, origin, u, v, color); }
  // Buffers to build geometry in without allocating every frame; cleared by the caller.
  std::vector<Vertex>& scratchVertices() { return scratchVertices_; }
  std::vector<int>& scratchIndices() { return scratchIndices_; }

  // --- resources
  // The texture of a sprite for drawing over about `shownPixels`: a bitmap reduced near
  // that size, vector art rasterised at it. Null when the file does not decode (reported
  // once per file; draw a plain fill instead).
  const Texture* SpriteTexture(const Sprite& sprite, Vector2 shownPixels);
  // The picture `owner` made last time if it was made from the same `key`; null otherwise.
  // Its texture is null when there was nothing to show.
  const LabelPicture* FindLabel(const Object& owner, uint64_t key);
  // Lays out and renders `runs` inside a `box` of pixels, at `scale` pixels per unit of
  // font size, and keeps the picture for `owner` under `key`. The texture is null when
  // nothing would show (no font, no visible glyph).
  const LabelPicture* MakeLabel(const Object& owner, uint64_t key, const std::vector<TextRun>& runs,
                                TextAnchor alignment, Vector2 box, float scale);

  SDL_Renderer* renderer() const { return renderer_; }
  // The frame being recorded (between Begin and End).
  DrawList& drawList() { return *list_; }

 private:
  void ApplyClip();

  World& world_;
  RenderResources& resources_;
  SDL_Renderer* renderer_ = nullptr;
  Vector2 target_, screen_;
  float kx_ = 1, ky_ = 1;
  const Camera* view_ = nullptr;
  float alpha_ = 1;
  std::vector<float> alphas_;
  BlendMode blend_ = BlendMode::Blend;
  std::vector<Rect> clips_;
  std::vector<Vertex> scratchVertices_;
  std::vector<int> scratchIndices_;
  std::vector<Vertex> quad_;  // DrawQuad's own vertices
  std::unique_ptr<DrawList> ownList_;
  DrawList* list_ = nullptr;
  bool submitAtEnd_ = false;
};

}  // namespace engine
