#pragma once
// The textures a world's renderer keeps on one drawing device: sprite pictures and label
// pictures, made on first use and kept while they are drawn. Broken sprite files and a
// missing font are reported once each in the world's log.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/FontFinder.h"
#include "engine/render/RenderContext.h"
#include "engine/render/TextureCache.h"

struct SDL_Renderer;

namespace engine {

class RendererText;

class RenderResources {
 public:
  RenderResources();
  ~RenderResources();
  RenderResources(const RenderResources&) = delete;
  RenderResources& operator=(const RenderResources&) = delete;

  // Textures belong to one renderer; a different one drops everything made on the last.
  void Bind(SDL_Renderer* renderer);
  // Drops every texture (the renderer they were made on is going away).
  void Release();
  // Releases every world's resources bound to `renderer`; call before destroying it.
  static void ReleaseAllOn(SDL_Renderer* renderer);
  SDL_Renderer* renderer() const { return renderer_; }

  // Labels use these faces instead of the ones found on the machine; an empty set draws no text.
  void UseFonts(const FontFinder::Files& files);

  const Texture* SpriteTexture(World& world, const Sprite& sprite, Vector2 shownPixels);
  // Decodes and uploads pictures before they are first drawn (see TextureCache::Preload),
  // so that building a level, not showing it, pays for them. Broken files are reported
  // as drawing reports them, once. Nothing happens before a renderer is bound (headless
  // worlds that draw no frame).
  void Preload(World& world, const Sprite& sprite);
  // The same for the world's renderer, when it has one.
  static void PreloadFor(World& world, const std::vector<const Sprite*>& sprites);
  const LabelPicture* FindLabel(const Object& owner, uint64_t key);
  const LabelPicture* MakeLabel(World& world, const Object& owner, uint64_t key, const std::vector<TextRun>& runs,
                                TextAnchor alignment, Vector2 box, float scale);
  // Forgets what was not drawn for a while; once per rendered frame.
  void EndFrame();

  TextureCache& textures() { return textures_; }
  size_t labelCount() const { return labels_.size(); }
  // Label pictures laid out and made so far.
  size_t labelsMade() const { return labelsMade_; }

 private:
  struct Label {
    uint64_t key = 0;
    Texture texture;
    LabelPicture picture;
    bool empty = true;
    uint64_t lastUsed = 0;
  };
  RendererText* TextOrNull(World& world);
  static void Destroy(Label& l);

  SDL_Renderer* renderer_ = nullptr;
  TextureCache textures_;
  std::unordered_map<int, Label> labels_;   // by the owner's instance id
  std::optional<FontFinder::Files> fonts_;  // searched on the first label
  std::unique_ptr<RendererText> text_;
  bool warnedNoFont_ = false;
  uint64_t frame_ = 0;
  size_t labelsMade_ = 0;
};

}  // namespace engine
