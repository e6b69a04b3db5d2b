/*
 * Turns drawing requests into commands in a DrawList under the current alpha, blend and clip.
 * Begin picks the list and resets that state, scopes push and pop alpha and clips around the
 * draws, and End submits the list only if it is the context's own; a list passed in is left for
 * its caller to submit. World points go through ToTarget into target pixels with y down. After End
 * the draw calls do nothing until the next Begin with a renderer.
 */
#include "engine/render/RenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderResources.h"

namespace engine {

// Vertices go to SDL as they are.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {

uint8_t Byte(float v) {
  // NaN becomes 0 first, since clamp would pass it on to lround; 0.5 gives 127.5, rounded to 128.
  return static_cast<uint8_t>(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255));
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

Rect Intersect(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

LocalToWorld::LocalToWorld(const Transform& t)
    : position(t.position()), rotation(t.rotation()), scale(t.lossyScale()) {}

Color32 Color32::From(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

uint64_t Texture::NewId() {
  static std::atomic<uint64_t> next{1};
  // Only uniqueness matters, so relaxed order is enough. Counting from 1 keeps clear of 0, the id
  // a DrawList command starts with.
  return next.fetch_add(1, std::memory_order_relaxed);
}

RenderContext::RenderContext(World& world, RenderResources& resources) : world_(world), resources_(resources) {
  quad_.resize(4);
}

RenderContext::~RenderContext() = default;

void RenderContext::Begin(SDL_Renderer* renderer, Vector2 targetSize, Vector2 screen, DrawList* list) {
  if (!list) {
    if (!ownList_) ownList_ = std::make_unique<DrawList>();
    list = ownList_.get();
  }
  submitAtEnd_ = list == ownList_.get();
  list_ = list;
  list_->Reset(renderer, targetSize);
  renderer_ = renderer;
  target_ = targetSize;
  screen_ = screen;
  // Target pixels per screen pixel: a 1920 wide target for a 960 wide screen gives 2. An empty
  // screen gives 1 instead of a division by zero.
  kx_ = screen.x > 0 ? targetSize.x / screen.x : 1;
  ky_ = screen.y > 0 ? targetSize.y / screen.y : 1;
  view_ = nullptr;
  alpha_ = 1;
  alphas_.clear();
  blend_ = BlendMode::Blend;
  clips_.clear();
}

void RenderContext::End() {
  if (submitAtEnd_ && list_) list_->Submit();
  clips_.clear();
  alphas_.clear();
  renderer_ = nullptr;
}

Vector2 RenderContext::ToTarget(Vector3 worldPoint, float* z) const {
  const Vector3 s = view_ ? view_->WorldToScreenPoint(worldPoint) : worldPoint;
  if (z) *z = view_ ? s.z : 1;
  // Screen y runs up and target y down: at a screen height of 600 and ky_ 2, y 150 lands at (600 -
  // 150) * 2 = 900.
  return {s.x * kx_, (screen_.y - s.y) * ky_};
}

void RenderContext::PushAlpha(float alpha, bool ignoreOuter) {
  // The outer product is saved rather than divided out later, so a scope at alpha 0 can be left
  // again: 0.5 inside 0.5 draws at 0.25, and popping restores 0.5.
  alphas_.push_back(alpha_);
  const float a = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
  alpha_ = ignoreOuter ? a : alpha_ * a;
}

void RenderContext::PopAlpha() {
  if (alphas_.empty()) return;
  alpha_ = alphas_.back();
  alphas_.pop_back();
}

Color32 RenderContext::Modulate(Color c) const {
  c.a *= alpha_;
  return Color32::From(c);
}

Rect RenderContext::clip() const { return clips_.empty() ? Rect{0, 0, target_.x, target_.y} : clips_.back(); }

void RenderContext::PushClip(Rect r) {
  // Each entry is already cut by those below it, so an inner clip cannot widen an outer one and
  // popping needs no recomputing.
  clips_.push_back(Intersect(clip(), r));
  ApplyClip();
}

void RenderContext::PopClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  ApplyClip();
}

bool RenderContext::ClippedAway(Rect bounds) const {
  const Rect c = Intersect(clip(), bounds);
  return !(c.width > 0) || !(c.height > 0);
}

void RenderContext::ApplyClip() {
  if (!list_) return;
  if (clips_.empty()) {
    list_->SetClip(nullptr);
    return;
  }
  // Pixels whose centres lie inside.
  const Rect c = clips_.back();
  // Edges are rounded, not the width, so neighbours sharing an edge leave no gap or overlap: 10.4
  // to 20.6 covers pixels 10 to 20, x1 being 21.
  const int x0 = static_cast<int>(std::lround(c.x)), y0 = static_cast<int>(std::lround(c.y));
  const int x1 = static_cast<int>(std::lround(c.x + c.width)), y1 = static_cast<int>(std::lround(c.y + c.height));
  // SDL takes an empty rectangle as "no clip"; one pixel off the target clips everything.
  const Rect r = x1 > x0 && y1 > y0 ? Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                                           static_cast<float>(y1 - y0))
                                    : Rect(-2, -2, 1, 1);
  list_->SetClip(&r);
}

void RenderContext::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                                 std::span<const int> indices) {
  if (!renderer_ || vertices.empty()) return;
  list_->Geometry(texture, blend_, vertices, indices);
}

void RenderContext::DrawQuad(const Texture* texture, Vector2 origin, Vector2 u, Vector2 v, Color tint, Rect uv) {
  if (!renderer_) return;
  const Color32 c = Modulate(tint);
  // An opaque draw replaces what is below even at alpha 0, so it may not be skipped.
  if (c.a == 0 && blend_ != BlendMode::Opaque) return;
  const float lu = std::sqrt(Dot(u, u)), lv = std::sqrt(Dot(v, v));
  if (!(lu > 0) || !(lv > 0) || !std::isfinite(lu) || !std::isfinite(lv)) return;
  SDL_Texture* t = texture ? texture->handle : nullptr;
  // A whole picture on an upright or turned rectangle is SDL's own copy.
  if (t && uv == Rect{0, 0, 1, 1} && std::abs(Dot(u, v)) <= 1e-3f * lu * lv) {
    // Copy wants the rectangle before turning: origin (10, 110), u (100, 0), v (0, -50) has its
    // centre at (60, 85), giving x 10, y 60, 100 by 50, angle 0 and no flip.
    const Vector2 centre = origin + (u + v) * 0.5f;
    const SDL_FRect dst{centre.x - lu / 2, centre.y - lv / 2, lu, lv};
    const double angle =
        std::atan2(static_cast<double>(u.y), static_cast<double>(u.x)) * 180.0 / 3.14159265358979323846;
    // Upright, the left edge runs up the screen (y down): u x v < 0; otherwise it is mirrored.
    const SDL_RendererFlip flip = Cross(u, v) > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    list_->Copy(*texture, blend_, c, {dst.x, dst.y, dst.w, dst.h}, angle, flip);
    return;
  }
  // uv counts from the picture's bottom, texture rows from the top, so v is turned over: uv.y 0.5
  // with height 0.5 gives v0 0.5 and v1 0, the upper half.
  const float u0 = uv.x, u1 = uv.x + uv.width, v0 = 1 - uv.y, v1 = 1 - (uv.y + uv.height);
  quad_[0] = {origin, c, {u0, v0}};
  quad_[1] = {origin + u, c, {u1, v0}};
  quad_[2] = {origin + u + v, c, {u1, v1}};
  quad_[3] = {origin + v, c, {u0, v1}};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  DrawGeometry(texture, quad_, kIndices);
}

const Texture* RenderContext::SpriteTexture(const Sprite& sprite, Vector2 shownPixels) {
  return resources_.SpriteTexture(world_, sprite, shownPixels);
}

const LabelPicture* RenderContext::FindLabel(const Object& owner, uint64_t key) {
  return resources_.FindLabel(owner, key);
}

const LabelPicture* RenderContext::MakeLabel(const Object& owner, uint64_t key, const std::vector<TextRun>& runs,
                                             TextAnchor alignment, Vector2 box, float scale) {
  return resources_.MakeLabel(world_, owner, key, runs, alignment, box, scale);
}

}  // namespace engine
