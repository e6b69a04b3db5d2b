#pragma once
// A rich-text label. The text keeps its markup as written (see RichText); the renderer
// picks the font and draws the runs.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RichText.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Registry;

class Text : public Graphic {
 public:
  static void Register(Registry& r);

  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  // The same, copied into the room the label already has (a label that changes often).
  void AssignText(std::string_view t) { text_.assign(t); }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int s) { fontSize_ = s; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  bool supportRichText() const { return supportRichText_; }
  void SetSupportRichText(bool v) { supportRichText_ = v; }

  // What a reader sees: the text without its markup (all of it when markup is off).
  std::string PlainText() const;
  // The text in styled runs, starting from the label's colour and size.
  std::vector<TextRun> Runs() const;

  void Draw(RenderContext& ctx) override;

 private:
  std::string text_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool supportRichText_ = true;
};

}  // namespace engine
