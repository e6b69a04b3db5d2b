#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RendererText.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

SoftwareCanvas::Fill FillOf(const Image& image) {
  SoftwareCanvas::Fill f;
  if (image.type() != Image::Type::Filled) return f;
  switch (image.fillMethod()) {
    case Image::FillMethod::Horizontal:
      f.method = SoftwareCanvas::Fill::Method::Horizontal;
      break;
    case Image::FillMethod::Vertical:
      f.method = SoftwareCanvas::Fill::Method::Vertical;
      break;
    case Image::FillMethod::Radial90:
      f.method = SoftwareCanvas::Fill::Method::Radial90;
      break;
    case Image::FillMethod::Radial180:
      f.method = SoftwareCanvas::Fill::Method::Radial180;
      break;
    case Image::FillMethod::Radial360:
      f.method = SoftwareCanvas::Fill::Method::Radial360;
      break;
  }
  f.amount = image.fillAmount();
  f.origin = image.fillOrigin();
  f.clockwise = image.fillClockwise();
  return f;
}

}  // namespace

// What one Render call draws into, and how world points reach its pixels.
struct Renderer::Frame {
  SoftwareCanvas& target;
  Vector2 screen;
  float kx = 1, ky = 1;          // target pixels per screen pixel
  const Camera* view = nullptr;  // the camera the current layer is seen through; none for overlays

  // A world point in target pixels (x right, y down).
  Vector2 ToTarget(Vector3 world) const {
    const Vector3 s = view ? view->WorldToScreenPoint(world) : world;
    return {s.x * kx, (screen.y - s.y) * ky};
  }
  // The quad of a local rectangle of `t`.
  SoftwareCanvas::Quad QuadOf(const Transform& t, Rect r) const {
    const Vector2 ll = ToTarget(t.TransformPoint({r.x, r.y, 0}));
    const Vector2 lr = ToTarget(t.TransformPoint({r.x + r.width, r.y, 0}));
    const Vector2 ul = ToTarget(t.TransformPoint({r.x, r.y + r.height, 0}));
    return {ll, lr - ll, ul - ll};
  }
};

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

Renderer& Renderer::Of(World& world) { return world.Statics<Renderer>(); }

void Renderer::UseFonts(const FontFinder::Files& files) {
  fonts_ = files;
  text_.reset();
  warnedNoFont_ = false;
}

RendererText* Renderer::TextOrNull(World& world) {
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

const SoftwareCanvas* Renderer::Picture(World& world, const Sprite& sprite, float width, float height) {
  const std::filesystem::path file = world.content().root() / sprite.path();
  std::string error;
  const SoftwareCanvas* pic = textures_.Get(file, sprite, width, height, error);
  if (!error.empty())
    world.log().LogWarning("Renderer: sprite \"" + sprite.path() + "\" is drawn as a plain rectangle: " + error);
  return pic;
}

void Renderer::Render(World& world, SoftwareCanvas& target) {
  if (target.empty()) return;
  // Canvases follow the screen; place them for this picture even between frames.
  Canvas::PlaceAll(world);
  Frame f{target, world.ScreenSize()};
  const Camera* main = Camera::main(world);
  Color background = main ? main->backgroundColor() : Color{0, 0, 0, 1};
  background.a = 1;
  target.Clear(background);
  if (!(f.screen.x > 0) || !(f.screen.y > 0) || !std::isfinite(f.screen.x) || !std::isfinite(f.screen.y)) return;
  f.kx = static_cast<float>(target.width()) / f.screen.x;
  f.ky = static_cast<float>(target.height()) / f.screen.y;
  if (main) {
    f.view = main;
    DrawSprites(world, f);
  }
  DrawCanvases(world, f);
  if (text_) text_->EndFrame();
}

void Renderer::DrawSprites(World& world, Frame& f) {
  std::vector<SpriteRenderer*> all;
  for (SpriteRenderer* r : world.FindObjectsOfType<SpriteRenderer>())
    if (r->isActiveAndEnabled() && r->sprite() && r->color().a > 0) all.push_back(r);
  std::stable_sort(all.begin(), all.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    return a->sortingOrder() < b->sortingOrder();
  });
  for (SpriteRenderer* r : all) {
    const Rect b = r->localBounds();
    const Transform& t = *r->transform();
    // Behind the camera is out of sight.
    if (f.view->WorldToScreenPoint(t.position()).z < 0) continue;
    SoftwareCanvas::Quad q = f.QuadOf(t, b);
    // Mirroring swaps which edge the picture starts from.
    if (r->flipX()) {
      q.origin = q.origin + q.u;
      q.u = q.u * -1.0f;
    }
    if (r->flipY()) {
      q.origin = q.origin + q.v;
      q.v = q.v * -1.0f;
    }
    if (const SoftwareCanvas* pic = Picture(world, *r->sprite(), Length(q.u), Length(q.v)))
      f.target.DrawQuad(q, *pic, r->color());
    else
      f.target.FillQuad(q, r->color());
  }
}

void Renderer::DrawCanvases(World& world, Frame& f) {
  using Key = std::tuple<int, float, int, int>;  // overlay, camera depth, sortingOrder, tree index
  std::vector<std::pair<Key, Canvas*>> roots;
  int index = 0;
  for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
    ++index;
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    const bool overlay = c->isOverlay();
    const Camera* cam = overlay ? nullptr : c->viewCamera();
    if (!overlay && !cam) continue;  // a world-space canvas nobody looks at
    roots.push_back({Key{overlay ? 1 : 0, cam ? cam->depth() : 0.0f, c->sortingOrder(), index}, c});
  }
  std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [key, canvas] : roots) {
    f.view = canvas->isOverlay() ? nullptr : canvas->viewCamera();
    DrawTree(world, f, canvas->gameObject());
  }
}

void Renderer::DrawTree(World& world, Frame& f, GameObject* go) {
  if (!go || !go->IsAlive() || !go->activeInHierarchy()) return;
  for (const auto& c : go->components()) {
    if (!c->IsAlive() || !c->enabled()) continue;
    if (auto* image = dynamic_cast<const Image*>(c.get()))
      DrawImage(world, f, *image);
    else if (auto* label = dynamic_cast<const Text*>(c.get()))
      DrawText(world, f, *label);
  }
  for (Transform* child : go->transform()->children()) DrawTree(world, f, child->gameObject());
}

void Renderer::DrawImage(World& world, Frame& f, const Image& image) {
  const RectTransform* rt = image.rectTransform();
  if (!rt) return;
  Color tint = image.color();
  tint.a *= CanvasGroup::GroupAlpha(image.gameObject());
  if (!(tint.a > 0)) return;
  Rect r = rt->rect();
  if (!(r.width > 0) || !(r.height > 0)) return;
  const Sprite* sprite = image.sprite();
  if (sprite && image.preserveAspect() && sprite->width() > 0 && sprite->height() > 0) {
    // The largest rectangle of the sprite's shape that fits, placed by the pivot.
    const float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    const Vector2 pivot = rt->pivot();
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    }
  }
  const SoftwareCanvas::Quad q = f.QuadOf(*rt, r);
  const SoftwareCanvas::Fill fill = FillOf(image);
  if (sprite)
    if (const SoftwareCanvas* pic = Picture(world, *sprite, Length(q.u), Length(q.v))) {
      f.target.DrawQuad(q, *pic, tint, fill);
      return;
    }
  f.target.FillQuad(q, tint, fill);
}

void Renderer::DrawText(World& world, Frame& f, const Text& label) {
  const RectTransform* rt = label.rectTransform();
  if (!rt || label.text().empty()) return;
  const float alpha = CanvasGroup::GroupAlpha(label.gameObject());
  if (!(alpha > 0)) return;
  const Rect r = rt->rect();
  if (!(r.width > 0) || !(r.height > 0)) return;
  RendererText* text = TextOrNull(world);
  if (!text) return;
  const SoftwareCanvas::Quad q = f.QuadOf(*rt, r);
  // Glyphs are rasterized at the label's height on screen; a label squeezed sideways is
  // laid out at that resolution and then stretched with its rectangle.
  const float perUnit = Length(q.v) / r.height;
  if (!(perUnit > 0) || !std::isfinite(perUnit)) return;
  const RendererText::Label* laid =
      text->Layout(label.Runs(), label.alignment(), {r.width * perUnit, r.height * perUnit}, perUnit);
  if (!laid) return;
  // From the label's pixels to target pixels, through its rectangle.
  const Vector2 ux = q.u * (1.0f / (r.width * perUnit)), vy = q.v * (1.0f / (r.height * perUnit));
  SoftwareCanvas::Quad pq;
  pq.origin = q.origin + ux * laid->offset.x + vy * laid->offset.y;
  pq.u = ux * static_cast<float>(laid->picture.width());
  pq.v = vy * static_cast<float>(laid->picture.height());
  f.target.DrawQuad(pq, laid->picture, {1, 1, 1, alpha});
}

bool RenderToImage(World& world, std::vector<uint8_t>& rgba, int& w, int& h) {
  const Vector2 s = world.ScreenSize();
  if (!std::isfinite(s.x) || !std::isfinite(s.y)) return false;
  const long sw = std::lround(s.x), sh = std::lround(s.y);
  if (sw < 1 || sh < 1 || sw > Renderer::kMaxSide || sh > Renderer::kMaxSide) return false;
  SoftwareCanvas canvas(static_cast<int>(sw), static_cast<int>(sh));
  Renderer::Of(world).Render(world, canvas);
  w = canvas.width();
  h = canvas.height();
  rgba = std::move(canvas.pixels());
  return true;
}

}  // namespace engine
