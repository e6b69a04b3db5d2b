#include "engine/ui/Text.h"

#include "engine/reflect/Registry.h"

namespace engine {

std::string Text::PlainText() const { return supportRichText_ ? RichText::Strip(text_) : text_; }

std::vector<TextRun> Text::Runs() const {
  if (supportRichText_) return RichText::Parse(text_, color(), fontSize_);
  if (text_.empty()) return {};
  TextRun run;
  run.text = text_;
  run.color = color();
  run.size = fontSize_;
  return {run};
}

void Text::Draw(RenderContext&) {}

void Text::Register(Registry& r) {
  r.Add<Text, Graphic>("Text")
      .Field("text", &Text::text_)
      .Field("fontSize", &Text::fontSize_)
      .Field("alignment", &Text::alignment_)
      .Field("supportRichText", &Text::supportRichText_)
      .Method("set_text", &Text::SetText)
      .Method("set_fontSize", &Text::SetFontSize);
}

}  // namespace engine
