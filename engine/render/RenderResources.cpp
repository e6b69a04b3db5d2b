#include "engine/render/RenderResources.h"

namespace engine {

RenderResources::~RenderResources() { Release(); }

void RenderResources::Bind(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  Release();
  renderer_ = renderer;
}

void RenderResources::Release() { renderer_ = nullptr; }

const Texture* RenderResources::SpriteTexture(World&, const Sprite&, Vector2) { return nullptr; }

const LabelPicture* RenderResources::FindLabel(const Object&, uint64_t) { return nullptr; }

const LabelPicture* RenderResources::MakeLabel(World&, const Object&, uint64_t, const std::vector<TextRun>&, TextAnchor,
                                               Vector2, float) {
  return nullptr;
}

}  // namespace engine
