/*
 * Builds a skeleton with its animation state, advances and poses it, and draws it as batched
 * quads. Build comes first; without data the later calls do nothing. Update leaves world
 * transforms in the bones, and Draw turns attachment corners into target pixels with them,
 * gathering quads in the context's scratch buffers.
 */
#include "engine/skeleton/SkeletonInstance.h"

#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace {
BlendMode ToBlend(SkeletonBlend b) {
  switch (b) {
    case SkeletonBlend::Additive:
      return BlendMode::Additive;
    case SkeletonBlend::Multiply:
      return BlendMode::Multiply;
    case SkeletonBlend::Normal:
    case SkeletonBlend::Screen:
      break;  // no screen blend on the device: drawn as normal
  }
  return BlendMode::Blend;
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void SkeletonInstance::Build(const SkeletonData* data, const std::string& skin, std::string& error) {
  data_ = data;
  skeleton_.reset();
  state_.reset();
  if (!data) return;
  skeleton_ = std::make_unique<Skeleton>(*data);
  state_ = std::make_unique<AnimationState>(*data);
  if (!skin.empty() && !skeleton_->SetSkin(skin))
    error = "no skin \"" + skin + "\" in skeleton \"" + data->name() + "\"; the default skin is used";
  // Gives Draw bone transforms to work with before the first Update.
  skeleton_->UpdateWorldTransform();
}

void SkeletonInstance::Update(float delta) {
  if (!skeleton_) return;
  state_->Update(delta);
  // Apply writes local poses only, so the world transforms must be computed after it.
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

void SkeletonInstance::Draw(RenderContext& ctx, Vector2 origin, Vector2 axisX, Vector2 axisY, Color tint) const {
  if (!skeleton_) return;
  const Skeleton& s = *skeleton_;
  const Color whole = Times(tint, s.color);
  // Written as a negation so that a NaN alpha is rejected too.
  if (!(whole.a > 0)) return;
  std::vector<Vertex>& vertices = ctx.scratchVertices();
  std::vector<int>& indices = ctx.scratchIndices();
  vertices.clear();
  indices.clear();
  const Texture* batchTexture = nullptr;
  const Sprite* batchSprite = nullptr;
  BlendMode batchBlend = BlendMode::Blend;
  const BlendMode outer = ctx.blendMode();
  auto flush = [&] {
    if (vertices.empty()) return;
    ctx.SetBlendMode(batchBlend);
    ctx.DrawGeometry(batchTexture, vertices, indices);
    vertices.clear();
    indices.clear();
  };
  // Draw order decides what covers what, so only slots next to each other in it share a batch.
  for (int index : s.drawOrder()) {
    const Slot& slot = s.slots()[static_cast<size_t>(index)];
    const RegionAttachment* a = slot.attachment;
    if (!a) continue;
    const Color c = Times(Times(whole, slot.color), a->color);
    if (!(c.a > 0)) continue;
    const Bone& bone = s.bones()[static_cast<size_t>(slot.bone)];
    Vector2 corners[4];
    for (int k = 0; k < 4; ++k) {
      const Vector2 p = bone.LocalToWorld({a->offsets[2 * k], a->offsets[2 * k + 1]});
      corners[k] = origin + axisX * p.x + axisY * p.y;
    }
    const Sprite* sprite = a->image.Get();
    const BlendMode blend = ToBlend(slot.data->blend);
    // The quads gathered so far belong to the old sprite and blend, so they are flushed before
    // either changes. The first quad of a new batch picks the texture size for the whole batch.
    if (sprite != batchSprite || blend != batchBlend) {
      flush();
      batchSprite = sprite;
      batchBlend = blend;
      batchTexture = nullptr;
      if (sprite) {
        // The page or picture near the size it is shown at.
        const Vector2 across = corners[3] - corners[0], up = corners[1] - corners[0];
        // For an upright region 50 pixels wide that spans a quarter of the page, this asks for a
        // page 200 pixels wide. The floor keeps an empty span from dividing by zero.
        const float shownW = across.Length() / std::max(1e-6f, std::fabs(a->u1 - a->u0));
        const float shownH = up.Length() / std::max(1e-6f, std::fabs(a->v1 - a->v0));
        batchTexture = ctx.SpriteTexture(*sprite, a->rotated ? Vector2{shownH, shownW} : Vector2{shownW, shownH});
      }
    }
    const Color32 c32 = ctx.Modulate(c);
    // Indices count from the quad's first vertex: the second quad in a batch has base 4 and gives
    // 4, 5, 6 and 4, 6, 7.
    const int base = static_cast<int>(vertices.size());
    for (int k = 0; k < 4; ++k) vertices.push_back({corners[k], c32, {a->uvs[2 * k], a->uvs[2 * k + 1]}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
  }
  flush();
  // Each flush set the batch's own blend, so the caller's is put back.
  ctx.SetBlendMode(outer);
}

}  // namespace engine
