#pragma once
// Lays out and rasterizes labels for the renderer with SDL2_ttf: styled runs wrapped at
// word boundaries to the label's width, lines aligned inside its rectangle, text taller
// than the rectangle left to overflow. The caller keeps the pictures; faces are kept
// while they are used.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/FontFinder.h"
#include "engine/render/RichText.h"
#include "engine/render/TextAnchor.h"

struct _TTF_Font;
struct SDL_Surface;

namespace engine {

class RendererText {
 public:
  static constexpr int kMaxPixelSize = 512;  // larger glyphs would only waste memory

  struct Label {
    SDL_Surface* picture = nullptr;  // RGBA, straight alpha, the run colours baked in; the caller frees it
    // The picture's lower-left corner, in pixels from the rectangle's lower-left corner (y up).
    Vector2 offset;
  };

  explicit RendererText(FontFinder::Files fonts);
  ~RendererText();
  RendererText(const RendererText&) = delete;
  RendererText& operator=(const RendererText&) = delete;

  // A usable regular face was given and opens.
  bool hasFont() const { return usable_; }

  // The label for `runs` inside a rectangle of `box` pixels, at `scale` pixels per unit
  // of font size. No picture when nothing would show (no font, no visible glyphs).
  Label Layout(const std::vector<TextRun>& runs, TextAnchor alignment, Vector2 box, float scale);
  // Closes faces not used for a while; call once per rendered frame.
  void EndFrame();

 private:
  struct Face {
    _TTF_Font* font = nullptr;
    uint64_t lastUsed = 0;
  };
  // Null when the face cannot open at that size.
  _TTF_Font* FaceFor(bool bold, bool italic, int pixels);

  FontFinder::Files files_;
  bool ttfReady_ = false;
  bool usable_ = false;
  uint64_t frame_ = 0;
  std::map<std::tuple<bool, bool, int>, Face> faces_;  // bold, italic, pixels
};

}  // namespace engine
