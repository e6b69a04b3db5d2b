#pragma once
// The textures a world's renderer keeps on one drawing device: sprite pictures and label
// pictures, made on first use and kept while they are drawn.

#include <cstdint>
#include <vector>

#include "engine/render/RenderContext.h"

struct SDL_Renderer;

namespace engine {

class RenderResources {
 public:
  RenderResources() = default;
  ~RenderResources();
  RenderResources(const RenderResources&) = delete;
  RenderResources& operator=(const RenderResources&) = delete;

  // Textures belong to one renderer; a different one drops everything made on the last.
  void Bind(SDL_Renderer* renderer);
  // Drops every texture (the renderer they were made on is going away).
  void Release();

  const Texture* SpriteTexture(World& world, const Sprite& sprite, Vector2 shownPixels);
  const LabelPicture* FindLabel(const Object& owner, uint64_t key);
  const LabelPicture* MakeLabel(World& world, const Object& owner, uint64_t key, const std::vector<TextRun>& runs,
                                TextAnchor alignment, Vector2 box, float scale);

 private:
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
