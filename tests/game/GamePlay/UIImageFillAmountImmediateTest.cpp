/*
 * Checks that one component keeps an image's fill and a list of text labels in step with a total
 * and a current amount. A table of amounts covers each label format, with the fill compared in the
 * same row. The second test separates the fill that the component stores from the fill that the
 * image shows.
 */
#include <gtest/gtest.h>

#include "app/Boot.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/UI/GamePlay/UIImageFillAmountImmediate.h"

namespace {

struct Bar {
  explicit Bar(engine::World& world) {
    engine::GameObject* go = world.CreateGameObject("Bar", nullptr, true);
    image = go->AddComponent<engine::Image>();
    fill = go->AddComponent<UIImageFillAmountImmediate>();
    fill->_imageFillAmount = image;
    left = world.CreateGameObject("Left", go->transform(), true)->AddComponent<engine::Text>();
    right = world.CreateGameObject("Right", go->transform(), true)->AddComponent<engine::Text>();
    // A missing label in the list is skipped.
    fill->arrProgress = {engine::Ref<engine::Text>(left), {}, engine::Ref<engine::Text>(right)};
  }
  engine::Image* image;
  UIImageFillAmountImmediate* fill;
  engine::Text* left;
  engine::Text* right;
};

TEST(UIImageFillAmountImmediate, SetFillAmountFillsAndWritesTheLabels) {
  app::RegisterAllTypes();
  struct Case {
    bool intLabels;
    bool onlyCurrent;
    float total;
    float current;
    float fill;
    const char* label;
  };
  // The fill is the current amount divided by the total, so 2.5 of 4 gives 0.625 whichever label
  // format is chosen. Whole-number labels drop the fraction, so 9.99 of 10 reads 9 while the bar
  // still gets 0.999.
  const Case cases[] = {
      {true, false, 10, 3, 0.3f, "3/10"},    {false, false, 4, 2.5f, 0.625f, "2.5/4"},
      {false, true, 4, 2.5f, 0.625f, "2.5"}, {true, false, 4, 2.5f, 0.625f, "2/4"},  // rounded down, not to nearest
      {true, true, 10, 9.99f, 0.999f, "9"},  {false, false, 3, 1, 1.0f / 3.0f, "1/3"},
  };
  for (const Case& c : cases) {
    // Every row gets its own world, so a label or fill left by the row before cannot satisfy its
    // checks.
    engine::World world;
    Bar bar(world);
    bar.fill->_usedIntProgress = c.intLabels;
    bar.fill->_onlyShowCurrentAmount = c.onlyCurrent;
    bar.fill->SetFillAmount(c.total, c.current);
    EXPECT_NEAR(bar.image->fillAmount(), c.fill, 1e-6f) << c.label;
    EXPECT_EQ(bar.left->text(), c.label);
    EXPECT_EQ(bar.right->text(), c.label);
  }
}

TEST(UIImageFillAmountImmediate, CurrentFillMovesOnlyTheBarAndTheFirstFrameAppliesTheStoredFill) {
  app::RegisterAllTypes();
  engine::World world;
  Bar bar(world);
  bar.fill->currentFillAmount = 0.4f;
  // The image is set full first, so reading 0.4 after one step proves that the component wrote its
  // stored value over it.
  bar.image->SetFillAmount(1);
  world.Step();
  EXPECT_FLOAT_EQ(bar.image->fillAmount(), 0.4f);

  bar.fill->SetFillAmount(10, 3);
  bar.fill->SetCurrentFillAmount(0.9f);
  EXPECT_FLOAT_EQ(bar.image->fillAmount(), 0.9f);
  EXPECT_FLOAT_EQ(bar.fill->currentFillAmount, 0.3f) << "the stored fill stays";
  EXPECT_EQ(bar.left->text(), "3/10");
}

}  // namespace
