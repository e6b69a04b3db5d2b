/*
 * Owns the sprite and label textures made on one SDL renderer at a time, and logs what could not
 * be drawn. A label is looked up by owner and key, and built again on a miss; both paths stamp it
 * with the frame counter, which EndFrame advances and uses to drop idle entries. A renderer must
 * be bound before labels can be made, and binding another one releases everything first. Each
 * instance registers in a process-wide list, through which a renderer's textures are released
 * before it is destroyed.
 */
#include "engine/render/RenderResources.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererText.h"

namespace engine {

namespace {
constexpr uint64_t kLabelFrames = 30;  // a label not drawn this long is made again when it returns

// The list is created on first call, so it exists even for an instance built during static
// initialisation.
std::vector<RenderResources*>& Live() {
  static std::vector<RenderResources*> live;
  return live;
}
}  // namespace

RenderResources::RenderResources() { Live().push_back(this); }

RenderResources::~RenderResources() {
  Release();
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Unbound instances hold null too, so a null argument returns before it can match them. Release
// leaves the list itself unchanged, so the loop stays valid.
void RenderResources::ReleaseAllOn(SDL_Renderer* renderer) {
  if (!renderer) return;
  for (RenderResources* r : Live())
    if (r->renderer_ == renderer) r->Release();
}

// Binding the same renderer again keeps every texture, which lets a frame call this each time. The
// new pointer is stored after Release because Release sets it to null.
void RenderResources::Bind(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  Release();
  renderer_ = renderer;
  textures_.Bind(renderer);
}

// Texture is a bare handle with no destructor, so each label is destroyed by hand before the map
// is cleared. The fonts stay: they do not depend on the renderer.
void RenderResources::Release() {
  for (auto& [id, l] : labels_) Destroy(l);
  labels_.clear();
  textures_.Clear();
  textures_.Bind(nullptr);
  renderer_ = nullptr;
}

void RenderResources::Destroy(Label& l) {
  if (l.texture.handle) SDL_DestroyTexture(l.texture.handle);
  l.texture = {};
}

// FindLabel compares only the key, so pictures made with the old faces would still be found if
// they were kept.
void RenderResources::UseFonts(const FontFinder::Files& files) {
  fonts_ = files;
  text_.reset();
  warnedNoFont_ = false;
  for (auto& [id, l] : labels_) Destroy(l);
  labels_.clear();
}

RendererText* RenderResources::TextOrNull(World& world) {
  if (!text_) {
    if (!fonts_) fonts_ = FontFinder::Find();
    text_ = std::make_unique<RendererText>(*fonts_);
  }
  if (text_->hasFont()) return text_.get();
  if (!warnedNoFont_) {
    warnedNoFont_ = true;
    world.log().LogWarning(fonts_->found() ? "Renderer: the font " + fonts_->regular.string() +
                                                 " does not open; labels are not drawn"
                                           : std::string("Renderer: no font found (install fonts-dejavu-core or set "
                                                         "RIDDLESTAGE_FONT); labels are not drawn"));
  }
  return nullptr;
}

const Texture* RenderResources::SpriteTexture(World& world, const Sprite& sprite, Vector2 shownPixels) {
  std::string error;
  const Texture* t = textures_.Get(sprite, shownPixels, error);
  if (!error.empty())
    world.log().LogWarning("Renderer: sprite \"" + sprite.path() + "\" is drawn as a plain rectangle: " + error);
  return t;
}

void RenderResources::Preload(World& world, const Sprite& sprite) {
  std::string error;
  textures_.Preload(sprite, error);
  if (!error.empty())
    world.log().LogWarning("Renderer: sprite \"" + sprite.path() + "\" is drawn as a plain rectangle: " + error);
}

void RenderResources::PreloadFor(World& world, const std::vector<const Sprite*>& sprites) {
  // A world that never drew has no renderer yet, and should not get one for this.
  Renderer* renderer = world.TryGet<Renderer>();
  if (!renderer || !renderer->resources().renderer()) return;
  for (const Sprite* s : sprites)
    if (s) renderer->resources().Preload(world, *s);
}

// A stale key is a miss but leaves the entry for MakeLabel to replace. An entry with nothing to
// show is a hit, so it is not laid out again every frame.
const LabelPicture* RenderResources::FindLabel(const Object& owner, uint64_t key) {
  auto it = labels_.find(owner.GetInstanceID());
  if (it == labels_.end() || it->second.key != key) return nullptr;
  it->second.lastUsed = frame_;
  return &it->second.picture;
}

const LabelPicture* RenderResources::MakeLabel(World& world, const Object& owner, uint64_t key,
                                               const std::vector<TextRun>& runs, TextAnchor alignment, Vector2 box,
                                               float scale) {
  if (!renderer_) return nullptr;
  Label& l = labels_[owner.GetInstanceID()];
  Destroy(l);
  l.key = key;
  // Set up as an empty result first, so that each early return below leaves a remembered "nothing
  // to show".
  l.empty = true;
  l.lastUsed = frame_;
  l.picture = {};
  RendererText* text = TextOrNull(world);
  if (!text) return &l.picture;
  ++labelsMade_;
  RendererText::Label laid = text->Layout(runs, alignment, box, scale);
  if (!laid.picture) return &l.picture;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, laid.picture);
  const int w = laid.picture->w, h = laid.picture->h;
  SDL_FreeSurface(laid.picture);
  if (!t) return &l.picture;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  l.texture = {t, w, h, Texture::NewId(), false};
  // The picture points into its own map entry. Adding other labels does not move it, so the
  // pointer holds until this entry is remade or erased.
  l.picture = {&l.texture, laid.offset, {static_cast<float>(w), static_cast<float>(h)}};
  l.empty = false;
  return &l.picture;
}

void RenderResources::EndFrame() {
  ++frame_;
  for (auto it = labels_.begin(); it != labels_.end();) {
    // A label last used at frame 10 stays while the counter is at most 40 and goes at 41.
    if (it->second.lastUsed + kLabelFrames < frame_) {
      Destroy(it->second);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
  textures_.EndFrame();
  if (text_) text_->EndFrame();
}

}  // namespace engine
