#pragma once
// Sprite pictures as textures on one drawing device, kept per sprite while the cache
// lives. A texture is prepared near the size it is drawn at, so sampling never skips
// pixels: a PNG as decoded and halved step by step (SDL has no mipmaps), an SVG
// rasterised at the size it is shown, again when that size changes, so vector art stays
// sharp at any window size.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Picture.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"

struct SDL_Renderer;

namespace engine {

class TextureCache {
 public:
  static constexpr int kMaxSide = Picture::kMaxSide;

  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Textures belong to one renderer; binding another drops what was made on the last.
  void Bind(SDL_Renderer* renderer);
  // Destroys every texture and forgets every picture.
  void Clear();

  // The texture of `sprite` (from its file) for drawing over about `shown` pixels. Null when the file cannot be
  // decoded; `error` says why on the first failure of each sprite and stays empty on later ones, so each is reported
  // once.
  const Texture* Get(const Sprite& sprite, Vector2 shown, std::string& error);
  // Decodes the sprite's file and uploads it at its own size now (a PNG as decoded, an SVG
  // at its stated width), so its first draw decodes nothing and makes at most the size it
  // is shown at. What is made is what drawing would make. False (`error` set as Get sets
  // it, once) when the file does not decode, and when no renderer is bound: then nothing
  // is done, and drawing decodes as it comes.
  bool Preload(const Sprite& sprite, std::string& error);
  // Frees vector rasters not drawn for a while; call once per rendered frame.
  void EndFrame();

  size_t spriteCount() const { return entries_.size(); }
  // Whether a texture of the sprite is on the device now (drawn or preloaded).
  bool Uploaded(const Sprite& sprite) const;
  // Vector rasters made so far (each size a sprite was shown at makes one).
  size_t rasterCount() const { return rasters_; }

 private:
  struct Level {
    int key = 0;  // halvings of a PNG, pixel width of an SVG raster
    Texture texture;
    uint64_t lastUsed = 0;
  };
  struct Entry {
    bool failed = false;
    bool svg = false;
    int nativeWidth = 0, nativeHeight = 0;
    std::vector<Picture> halvings;  // PNG: [0] as decoded
    std::string svgBytes;
    std::deque<Level> levels;  // a texture handed out stays where it is for the frame
  };
  // The entry of a sprite, decoded on its first use; null when it does not decode. `native`,
  // when given, gets the picture at its own size on that first use (else stays empty).
  Entry* Find(const Sprite& sprite, std::string& error, Picture* native = nullptr);
  bool Prepare(const Sprite& sprite, Entry& e, Picture& native, std::string& error);
  const Texture* Upload(const Picture& picture, Entry& e, int key);

  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<int, Entry> entries_;  // by the sprite's instance id
  uint64_t frame_ = 0;
  size_t rasters_ = 0;
};

}  // namespace engine
