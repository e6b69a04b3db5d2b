/*
 * Records the draws for one target as commands, then replays them through SDL with fewer calls and
 * fewer pixels. Fill, Geometry and Copy drop what cannot show and note whether a command
 * overwrites what lies under it (replaces) and whether it does so over the whole target (covers).
 * Submit starts at the last covering command, draws replacing commands unblended and merges
 * neighbouring geometry that shares its state. SubmitChanges compares the list with an earlier one
 * and redraws only the rectangle that differs. Reset comes first, because culling measures against
 * its target size, and SetClip affects only the commands recorded after it.
 */
#include "engine/render/DrawList.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

SDL_BlendMode SdlBlend(BlendMode m) {
  switch (m) {
    case BlendMode::Blend:
      return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
      return SDL_BLENDMODE_MUL;
    case BlendMode::Opaque:
      return SDL_BLENDMODE_NONE;
  }
  // Reached only by a value outside the enum; with no default case, a compiler can warn when a new
  // mode is not handled.
  return SDL_BLENDMODE_BLEND;
}

// A pixel is drawn when its centre is inside: an edge up to a quarter pixel inside the
// target's still reaches every pixel centre, and rounding of the corners never leaves a row.
constexpr float kEdge = 0.25f;

}  // namespace

// clip_ and cover_ are indices into clips_ and commands_, so they must return to -1 whenever those
// are emptied.
void DrawList::Reset(SDL_Renderer* renderer, Vector2 targetSize) {
  renderer_ = renderer;
  target_ = targetSize;
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  clips_.clear();
  clip_ = -1;
  cover_ = -1;
}

void DrawList::SetClip(const Rect* pixels) {
  if (!pixels) {
    clip_ = -1;
    return;
  }
  // The casts drop fractions toward zero: x 10.7 with width 20.9 becomes 10 and 20.
  const Clip c{static_cast<int>(pixels->x), static_cast<int>(pixels->y), static_cast<int>(pixels->width),
               static_cast<int>(pixels->height)};
  // Only the clip in force is compared. Setting A, then null, then A again stores A twice, and
  // geometry on either side does not merge because its clip indices differ.
  if (clip_ >= 0 && clips_[static_cast<size_t>(clip_)] == c) return;
  clips_.push_back(c);
  clip_ = static_cast<int>(clips_.size()) - 1;
}

// Intersects the bounds with the target and the current clip. The comparison is strict, so empty
// bounds, or bounds that only touch an edge, are not visible: on a target 100 wide, x = 100 gives
// x0 = x1 = 100.
bool DrawList::Visible(Rect b) const {
  // Bounds that are not numbers are left for SDL to judge, as they always were.
  if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.width) || !std::isfinite(b.height)) return true;
  float x0 = std::max(b.x, 0.0f), y0 = std::max(b.y, 0.0f);
  float x1 = std::min(b.x + b.width, target_.x), y1 = std::min(b.y + b.height, target_.y);
  if (clip_ >= 0) {
    const Clip& c = clips_[static_cast<size_t>(clip_)];
    x0 = std::max(x0, static_cast<float>(c.x));
    y0 = std::max(y0, static_cast<float>(c.y));
    x1 = std::min(x1, static_cast<float>(c.x + c.w));
    y1 = std::min(y1, static_cast<float>(c.y + c.h));
  }
  return x1 > x0 && y1 > y0;
}

// The clip must contain the whole target, as anything it cuts off would keep its old pixels. On a
// target 100 wide, a right edge at 99.75 passes, since the last pixel centre is at 99.5, while
// 99.7 fails.
bool DrawList::CoversTarget(Rect b) const {
  if (clip_ >= 0) {
    const Clip& c = clips_[static_cast<size_t>(clip_)];
    if (c.x > 0 || c.y > 0 || static_cast<float>(c.x + c.w) < target_.x || static_cast<float>(c.y + c.h) < target_.y)
      return false;
  }
  return b.x <= kEdge && b.y <= kEdge && b.x + b.width >= target_.x - kEdge && b.y + b.height >= target_.y - kEdge;
}

// A later covering command hides an earlier one too, so only the last index is kept.
void DrawList::Push(const Command& c) {
  commands_.push_back(c);
  if (c.covers) cover_ = static_cast<int>(commands_.size()) - 1;
}

void DrawList::Fill(Color32 color, BlendMode blend) {
  // Zero alpha adds nothing in these two modes; Multiply and Opaque can still change pixels, so
  // they are recorded.
  if (color.a == 0 && (blend == BlendMode::Blend || blend == BlendMode::Additive)) return;
  Command c;
  c.kind = Kind::Fill;
  c.blend = blend;
  c.color = color;
  c.clip = clip_;
  // Blending at full alpha yields the source colour itself, the same pixels as no blending.
  c.replaces = blend == BlendMode::Opaque || (blend == BlendMode::Blend && color.a == 255);
  c.bounds = {0, 0, target_.x, target_.y};
  c.covers = c.replaces && CoversTarget(c.bounds);
  if (!Visible({0, 0, target_.x, target_.y})) return;
  Push(c);
}

// Copies a list of triangles into the shared arrays. Empty indices mean the vertices are taken in
// order, three to a triangle. Stored indices count from the command's own first vertex, and
// DrawGeometryRun shifts them when it merges.
void DrawList::Geometry(const Texture* texture, BlendMode blend, std::span<const Vertex> vertices,
                        std::span<const int> indices) {
  const size_t n = vertices.size();
  // What SDL would refuse is not recorded: one bad index would fail a whole merged call.
  if (n == 0 || (indices.empty() ? n % 3 : indices.size() % 3) != 0) return;
  for (int i : indices)
    if (i < 0 || static_cast<size_t>(i) >= n) return;
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  bool allOpaque = true, allClear = true;
  for (const Vertex& v : vertices) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
    allOpaque = allOpaque && v.color.a == 255;
    allClear = allClear && v.color.a == 0;
  }
  if (allClear && (blend == BlendMode::Blend || blend == BlendMode::Additive)) return;
  // One sum tests all four, since an infinity or NaN among them makes it non-finite. NaN bounds
  // then keep the command through every later culling test and make SubmitChanges decline if it
  // changed.
  if (!std::isfinite(x0 + x1 + y0 + y1)) x0 = x1 = y0 = y1 = NAN;
  const Rect bounds{x0, y0, x1 - x0, y1 - y0};
  if (!Visible(bounds)) return;

  Command c;
  c.kind = Kind::Geometry;
  c.blend = blend;
  c.bounds = bounds;
  c.texture = texture ? texture->handle : nullptr;
  c.textureId = c.texture ? texture->id : 0;
  c.clip = clip_;
  // A single vertex with alpha 254, or a texture not marked opaque, is enough to need real
  // blending.
  c.replaces =
      blend == BlendMode::Opaque || (blend == BlendMode::Blend && allOpaque && (!c.texture || texture->opaque));
  // A rectangle as DrawQuad makes it: four corners in turn, two triangles.
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  // Only this shape can be judged by its bounds: a lone triangle may have the same bounds and
  // still leave half of them bare.
  if (c.replaces && n == 4 && indices.size() == 6 && std::equal(indices.begin(), indices.end(), kQuad)) {
    const Vector2 a = vertices[0].position, b = vertices[1].position, d = vertices[2].position,
                  e = vertices[3].position;
    // The first edge may run across or down, in either direction. (0,0) (10,0) (10,5) (0,5)
    // matches the first form and (0,0) (0,5) (10,5) (10,0) the second; a tilted quad matches
    // neither, as it leaves the corners of its bounds bare.
    const bool upright = (a.y == b.y && b.x == d.x && d.y == e.y && e.x == a.x) ||
                         (a.x == b.x && b.y == d.y && d.x == e.x && e.y == a.y);
    c.covers = upright && CoversTarget(bounds);
  }
  // The offsets are taken before appending. Only this method appends vertices, so consecutive
  // geometry commands lie end to end in vertices_, which merging relies on.
  c.firstVertex = static_cast<uint32_t>(vertices_.size());
  c.vertexCount = static_cast<uint32_t>(n);
  c.firstIndex = static_cast<uint32_t>(indices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  // Writing out 0 to n-1 lets replay treat every geometry command as indexed.
  if (indices.empty())
    for (size_t i = 0; i < n; ++i) indices_.push_back(static_cast<int>(i));
  else
    indices_.insert(indices_.end(), indices.begin(), indices.end());
  c.indexCount = static_cast<uint32_t>(indices_.size()) - c.firstIndex;
  Push(c);
}

void DrawList::Copy(const Texture& texture, BlendMode blend, Color32 modulation, Rect dst, double angle, int flip) {
  if (!texture.handle) return;
  // The turned rectangle's bounds.
  const double radians = angle * 3.14159265358979323846 / 180.0;
  // Each side adds its projection on both axes: 100 by 20 turned 90 degrees has c = 0 and s = 1,
  // giving bounds 20 wide and 100 high around the same centre.
  const float c = static_cast<float>(std::abs(std::cos(radians))), s = static_cast<float>(std::abs(std::sin(radians)));
  const float bw = dst.width * c + dst.height * s, bh = dst.width * s + dst.height * c;
  const Vector2 centre = dst.center();
  const Rect bounds{centre.x - bw / 2, centre.y - bh / 2, bw, bh};
  if (!Visible(bounds)) return;
  Command cmd;
  cmd.kind = Kind::Copy;
  cmd.blend = blend;
  cmd.texture = texture.handle;
  cmd.textureId = texture.id;
  cmd.color = modulation;
  cmd.clip = clip_;
  cmd.dst = dst;
  cmd.angle = angle;
  cmd.flip = flip;
  cmd.bounds = bounds;
  cmd.replaces = blend == BlendMode::Opaque || (blend == BlendMode::Blend && modulation.a == 255 && texture.opaque);
  // A half turn fills the same rectangle. Other angles, 90 included, count as not covering, which
  // costs only the chance to skip what lies beneath.
  cmd.covers = cmd.replaces && (angle == 0 || std::abs(angle) == 180) && CoversTarget(dst);
  Push(cmd);
}

// The vertex bytes are compared last, after the sizes are known to match; the empty test keeps
// memcmp from being handed null pointers.
bool DrawList::SameAs(const DrawList& o) const {
  return renderer_ == o.renderer_ && target_ == o.target_ && commands_ == o.commands_ && clips_ == o.clips_ &&
         indices_ == o.indices_ && vertices_.size() == o.vertices_.size() &&
         (vertices_.empty() ||
          std::memcmp(vertices_.data(), o.vertices_.data(), vertices_.size() * sizeof(Vertex)) == 0);
}

// With a render target set, the output is that texture; a failed size query answers false, so the
// caller falls back to a plain fill.
bool DrawList::ViewportIsWholeOutput() const {
  int w = 0, h = 0;
  if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
    if (SDL_QueryTexture(target, nullptr, nullptr, &w, &h) != 0) return false;
  } else if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
    return false;
  }
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  return viewport.x == 0 && viewport.y == 0 && viewport.w == w && viewport.h == h;
}

// Treating replacing commands as Opaque also lets them merge with geometry recorded as Opaque.
BlendMode DrawList::Effective(const Command& c) { return c.replaces ? BlendMode::Opaque : c.blend; }

// Draws commands [from, to) in one call. The range must be non-empty and hold only geometry with
// the same texture, clip and effective blend, which SubmitIn ensures.
void DrawList::DrawGeometryRun(size_t from, size_t to) {
  const Command& first = commands_[from];
  const Command& last = commands_[to - 1];
  const uint32_t base = first.firstVertex;
  const int vertexCount = static_cast<int>(last.firstVertex + last.vertexCount - base);
  const int* indices = indices_.data() + first.firstIndex;
  int indexCount = static_cast<int>(first.indexCount);
  // A lone command's indices already count from base and are used in place.
  if (to - from > 1) {
    merged_.clear();
    for (size_t i = from; i < to; ++i) {
      const Command& c = commands_[i];
      // For two quads of four vertices the second has shift 4, so its index 2 becomes 6.
      const int shift = static_cast<int>(c.firstVertex - base);
      for (uint32_t k = 0; k < c.indexCount; ++k) merged_.push_back(indices_[c.firstIndex + k] + shift);
    }
    indices = merged_.data();
    indexCount = static_cast<int>(merged_.size());
  }
  const SDL_BlendMode blend = SdlBlend(Effective(first));
  // SDL takes the blend mode from the texture when there is one, otherwise from the renderer's
  // draw state.
  if (first.texture)
    SDL_SetTextureBlendMode(first.texture, blend);
  else
    SDL_SetRenderDrawBlendMode(renderer_, blend);
  // The cast requires Vertex to keep the memory layout of SDL_Vertex.
  SDL_RenderGeometry(renderer_, first.texture, reinterpret_cast<const SDL_Vertex*>(vertices_.data() + base),
                     vertexCount, indices, indexCount);
  ++stats_.calls;
}

void DrawList::Submit() { SubmitIn(nullptr); }

// Offsets into the arrays are left out and clips are compared by content, because an earlier
// command that grew shifts the positions of all later ones without changing them.
bool DrawList::SameCommand(size_t i, const DrawList& o) const {
  const Command& a = commands_[i];
  const Command& b = o.commands_[i];
  if (!(a.kind == b.kind && a.blend == b.blend && a.replaces == b.replaces && a.covers == b.covers &&
        a.textureId == b.textureId && a.texture == b.texture && a.color == b.color && a.dst == b.dst &&
        a.angle == b.angle && a.flip == b.flip && a.bounds == b.bounds && a.vertexCount == b.vertexCount &&
        a.indexCount == b.indexCount && (a.clip < 0) == (b.clip < 0)))
    return false;
  if (a.clip >= 0 && !(clips_[static_cast<size_t>(a.clip)] == o.clips_[static_cast<size_t>(b.clip)])) return false;
  if (a.vertexCount &&
      std::memcmp(vertices_.data() + a.firstVertex, o.vertices_.data() + b.firstVertex, a.vertexCount * sizeof(Vertex)))
    return false;
  return std::equal(indices_.begin() + a.firstIndex, indices_.begin() + a.firstIndex + a.indexCount,
                    o.indices_.begin() + b.firstIndex);
}

// Returns true when the target is up to date, false when nothing was drawn and the whole list
// still has to be submitted. It relies on the target still holding the pixels that `before`
// produced.
bool DrawList::SubmitChanges(const DrawList& before) {
  // Only the same draws in the same order can be told apart draw by draw.
  if (!renderer_ || renderer_ != before.renderer_ || !(target_ == before.target_) ||
      commands_.size() != before.commands_.size())
    return false;
  // The box starts inside out, so with no differences the area below comes out as 0.
  float x0 = target_.x, y0 = target_.y, x1 = 0, y1 = 0;
  auto add = [&](Rect b) {
    x0 = std::min(x0, b.x);
    y0 = std::min(y0, b.y);
    x1 = std::max(x1, b.x + b.width);
    y1 = std::max(y1, b.y + b.height);
  };
  for (size_t i = 0; i < commands_.size(); ++i) {
    if (SameCommand(i, before)) continue;
    // Both places count: what moved must be drawn at its new bounds and the background restored at
    // its old ones.
    const Rect now = commands_[i].bounds, then = before.commands_[i].bounds;
    if (!std::isfinite(now.x + now.y + now.width + now.height) ||
        !std::isfinite(then.x + then.y + then.width + then.height))
      return false;
    add(now);
    add(then);
  }
  // Whole pixels around it, and one more: linear sampling never reaches further.
  const int ax0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int ay0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  // A change from 10.4 to 20.2 spans 9 to 22, limited to the target.
  const int ax1 = std::min(static_cast<int>(std::ceil(target_.x)), static_cast<int>(std::ceil(x1)) + 1);
  const int ay1 = std::min(static_cast<int>(std::ceil(target_.y)), static_cast<int>(std::ceil(y1)) + 1);
  const long long area = ax1 > ax0 && ay1 > ay0 ? static_cast<long long>(ax1 - ax0) * (ay1 - ay0) : 0;
  // Most of the target changed: drawing it all costs about the same and is simpler.
  if (static_cast<double>(area) > 0.6 * static_cast<double>(target_.x) * static_cast<double>(target_.y)) return false;
  if (area == 0) {
    stats_ = {};
    stats_.commands = static_cast<int>(commands_.size());
    return true;
  }
  const Clip clip{ax0, ay0, ax1 - ax0, ay1 - ay0};
  SubmitIn(&clip);
  return true;
}

// A clip of -1 means the command has none, and a null area means the whole target. Past the early
// return at least one is present, so area is read only when it is set.
void DrawList::ApplyClip(int clip, const Clip* area) {
  if (clip < 0 && !area) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  Clip k = clip >= 0 ? clips_[static_cast<size_t>(clip)] : *area;
  if (clip >= 0 && area) {
    const int x0 = std::max(k.x, area->x), y0 = std::max(k.y, area->y);
    const int x1 = std::min(k.x + k.w, area->x + area->w), y1 = std::min(k.y + k.h, area->y + area->h);
    // SDL takes an empty rectangle as "no clip"; one pixel off the target clips everything.
    k = x1 > x0 && y1 > y0 ? Clip{x0, y0, x1 - x0, y1 - y0} : Clip{-2, -2, 1, 1};
  }
  const SDL_Rect r{k.x, k.y, k.w, k.h};
  SDL_RenderSetClipRect(renderer_, &r);
}

void DrawList::SubmitIn(const Clip* area) {
  stats_ = {};
  stats_.commands = static_cast<int>(commands_.size());
  if (!renderer_) return;
  stats_.area = area ? static_cast<long long>(area->w) * area->h
                     : static_cast<long long>(target_.x) * static_cast<long long>(target_.y);
  // Both -1 (nothing covers) and 0 (nothing lies beneath) start at the first command; a cover_ of
  // 5 skips five.
  const size_t start = cover_ > 0 ? static_cast<size_t>(cover_) : 0;
  stats_.covered = static_cast<int>(start);
  // Commands that only touch the area are still drawn, as are those with bounds that are not
  // finite.
  auto outside = [&](const Command& c) {
    if (!area) return false;
    const Rect b = c.bounds;
    if (!std::isfinite(b.x + b.y + b.width + b.height)) return false;
    return b.x + b.width < static_cast<float>(area->x) || b.y + b.height < static_cast<float>(area->y) ||
           b.x > static_cast<float>(area->x + area->w) || b.y > static_cast<float>(area->y + area->h);
  };
  // A copy not drawn still leaves its texture's modulation as it would have: what is
  // drawn later with the texture sees the same settings as when everything was drawn.
  auto keepModulation = [&](const Command& c) {
    if (c.kind != Kind::Copy) return;
    SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(c.texture, c.color.a);
  };
  for (size_t i = 0; i < start; ++i) keepModulation(commands_[i]);
  ApplyClip(-1, area);
  // -1 matches the clip applied just above, so ApplyClip runs again only when a drawn command's
  // clip differs.
  int clipInForce = -1;
  for (size_t i = start; i < commands_.size();) {
    const Command& c = commands_[i];
    if (outside(c)) {
      keepModulation(c);
      ++i;
      continue;
    }
    if (c.clip != clipInForce) {
      ApplyClip(c.clip, area);
      clipInForce = c.clip;
    }
    // Counts commands recorded as blended but drawn unblended; the rest of a geometry run is
    // counted as it is gathered below.
    if (c.replaces && c.blend != BlendMode::Opaque) ++stats_.opaque;
    const SDL_BlendMode blend = SdlBlend(Effective(c));
    switch (c.kind) {
      case Kind::Fill:
        SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
        // A clear sets the same pixels as an unblended fill, far cheaper on a software
        // rasteriser; it ignores the viewport and the clip, so only where neither cuts it.
        if (c.replaces && c.clip < 0 && !area && ViewportIsWholeOutput()) {
          SDL_RenderClear(renderer_);
        } else {
          SDL_SetRenderDrawBlendMode(renderer_, blend);
          SDL_RenderFillRect(renderer_, nullptr);
        }
        ++stats_.calls;
        ++i;
        break;
      case Kind::Copy: {
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        SDL_SetTextureBlendMode(c.texture, blend);
        const SDL_FRect dst{c.dst.x, c.dst.y, c.dst.width, c.dst.height};
        // The null centre turns the copy about the middle of dst, as the bounds computed in Copy
        // assume.
        SDL_RenderCopyExF(renderer_, c.texture, nullptr, &dst, c.angle, nullptr, static_cast<SDL_RendererFlip>(c.flip));
        ++stats_.calls;
        ++i;
        break;
      }
      case Kind::Geometry: {
        // Only direct neighbours join the run, which preserves the drawing order; a command
        // outside the area ends it and is handled by the outer loop.
        size_t j = i + 1;
        while (j < commands_.size()) {
          const Command& n = commands_[j];
          if (n.kind != Kind::Geometry || n.textureId != c.textureId || n.texture != c.texture || n.clip != c.clip ||
              Effective(n) != Effective(c) || outside(n))
            break;
          if (n.replaces && n.blend != BlendMode::Opaque) ++stats_.opaque;
          ++j;
        }
        DrawGeometryRun(i, j);
        i = j;
        break;
      }
    }
  }
  // Leaves the renderer unclipped for whoever draws next.
  if (clipInForce >= 0 || area) SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace engine
