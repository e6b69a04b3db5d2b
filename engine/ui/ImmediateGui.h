#pragma once
// Immediate-mode labels: a component's OnGUI asks for a label each pass and it shows for
// that frame. The labels are pooled text objects on an overlay canvas of their own that
// lives across scene changes; one not asked for again is hidden at the next pass.

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class GameObject;
class Text;
class World;

template <class T>
struct RecordBuilder;

// How a label looks; authored as {"fontSize", "color", "alignment"}.
struct GuiStyle {
  int fontSize = 24;
  Color color{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
  static void Describe(RecordBuilder<GuiStyle>& b);
};

class ImmediateGui {
 public:
  explicit ImmediateGui(World& world);
  // The world's labels (made on first use).
  static ImmediateGui& Of(World& world);

  // A label for this pass, in the rectangle `screenRect` of screen pixels measured from
  // the top left, as immediate-mode GUIs measure.
  void Label(Rect screenRect, const std::string& text, const GuiStyle& style = {});

  // Labels shown now (for tests).
  std::vector<const Text*> shown() const;

 private:
  void BeginPass();

  World& world_;
  Ref<GameObject> root_;
  std::vector<Ref<Text>> labels_;
  size_t used_ = 0;  // labels claimed in the current pass
};

}  // namespace engine
