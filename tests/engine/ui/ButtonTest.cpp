/*
 * Checks click bindings that are authored as JSON in a scene: that a tap runs them, that a clone
 * gets its own, and that faulty ones are reported with their place in the file. It also covers the
 * tint a button puts on a graphic while it cannot be used. Tests write a scene file, load it into
 * the world and read the results back from components found by path. Most share one scene and
 * differ only in the binding list spliced into its button.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::uitest {
namespace {

class UiButtonTest : public UiWorldTest {
 protected:
  // Takes the raw JSON array for onClick and pastes it in unchecked, so a test can author a faulty
  // binding. The order of the objects matters: btn is objects[2] and its Button is components[1],
  // which the error test spells out in its pointer. The picture is 37 x 21 so that its native size
  // is easy to tell from other sizes.
  void WriteScene(const std::string& onClick) {
    WriteFile("Art/p.png", PngBytes(37, 21));
    WriteFile("Scenes/S.json", R"({"objects": [
      {"id": "canvas", "rectTransform": {}, "components": [{"type": "Canvas"}]},
      {"id": "cam", "components": [{"type": "Camera"}]},
      {"id": "btn", "parent": "canvas", "rectTransform": {}, "components": [
        {"type": "Image"}, {"type": "Button", "fields": {"onClick": )" +
                                   onClick + R"(}}]},
      {"id": "panel", "parent": "canvas", "rectTransform": {"anchoredPosition": [300, 300]},
       "components": [{"type": "CanvasGroup"}]},
      {"id": "pic", "parent": "panel", "rectTransform": {}, "components": [{"type": "Image"}]},
      {"id": "label", "parent": "panel", "rectTransform": {}, "components": [{"type": "Text"}]},
      {"id": "other", "parent": "panel", "rectTransform": {}, "components": [{"type": "Button"}]},
      {"id": "gone", "parent": "canvas"}]})");
  }
  // Gives null when no object lies at the path. Many callers use the result directly, so their
  // paths have to match the scene they loaded.
  template <class T>
  T* Get(const std::string& path) {
    GameObject* go = world->FindByPath(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
};

// Ten bindings that between them pass an asset, a colour, numbers, a string, booleans and no
// argument at all, to components and to a plain object. The sprite is set before SetNativeSize,
// which takes its size from it; the expected 37 x 21 depends on that order.
constexpr const char* kEveryBinding = R"([
  {"target": {"component": ["pic", "Image"]}, "method": "set_sprite", "arg": {"sprite": "Art/p.png"}},
  {"target": {"component": ["pic", "Image"]}, "method": "SetNativeSize"},
  {"target": {"component": ["pic", "Image"]}, "method": "set_color", "arg": [1, 0, 0, 0.5]},
  {"target": {"component": ["pic", "Image"]}, "method": "set_fillAmount", "arg": 0.25},
  {"target": {"component": ["label", "Text"]}, "method": "set_text", "arg": "<color=#FF0000FF>3</color>/10"},
  {"target": {"component": ["panel", "CanvasGroup"]}, "method": "set_alpha", "arg": 0.5},
  {"target": {"component": ["panel", "CanvasGroup"]}, "method": "set_blocksRaycasts", "arg": false},
  {"target": {"component": ["other", "Button"]}, "method": "set_interactable", "arg": false},
  {"target": {"component": ["cam", "Camera"]}, "method": "set_orthographicSize", "arg": 7.5},
  {"target": {"object": "gone"}, "method": "SetActive", "arg": false}])";

TEST_F(UiButtonTest, AuthoredBindingsRunOnClickAndOutliveRemovedListeners) {
  WriteScene(kEveryBinding);
  ASSERT_TRUE(world->LoadSceneNow("Scenes/S.json"));
  auto* button = Get<Button>("canvas/btn");
  ASSERT_TRUE(button);
  int heard = 0;
  button->onClick().AddListener([&] { ++heard; });
  // The middle of the 1080 x 1920 screen, where btn lies.
  Tap({540, 960});
  EXPECT_EQ(heard, 1);

  auto* pic = Get<Image>("canvas/panel/pic");
  ASSERT_TRUE(pic->sprite());
  EXPECT_EQ(pic->sprite()->path(), "Art/p.png");
  EXPECT_EQ(pic->rectTransform()->size(), (Vector2{37, 21}));
  EXPECT_EQ(pic->color(), (Color{1, 0, 0, 0.5f}));
  EXPECT_FLOAT_EQ(pic->fillAmount(), 0.25f);
  // The colour markup in the bound string is parsed, so only the visible characters are left in
  // the plain text.
  EXPECT_EQ(Get<Text>("canvas/panel/label")->PlainText(), "3/10");
  auto* group = Get<CanvasGroup>("canvas/panel");
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  EXPECT_FALSE(group->blocksRaycasts());
  EXPECT_FALSE(Get<Button>("canvas/panel/other")->interactable());
  EXPECT_FLOAT_EQ(Get<Camera>("cam")->orthographicSize(), 7.5f);
  EXPECT_FALSE(world->FindByPath("canvas/gone")->activeSelf());

  // Undoes two effects of the first tap, so that the second tap has to produce them again for the
  // checks below to pass.
  world->FindByPath("canvas/gone")->SetActive(true);
  group->SetAlpha(1);
  button->onClick().RemoveAllListeners();
  // Only authored bindings are counted here: the count is 10 although a listener had been added as
  // well.
  EXPECT_EQ(button->onClick().BindingCount(), 10u);
  Tap({540, 960});
  EXPECT_EQ(heard, 1) << "the run-time listener is gone";
  EXPECT_FALSE(world->FindByPath("canvas/gone")->activeSelf()) << "the authored bindings stay";
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
}

TEST_F(UiButtonTest, ClonedButtonKeepsItsBindingsPointingIntoTheClone) {
  WriteScene(R"([{"target": {"object": "gone"}, "method": "SetActive", "arg": false}])");
  ASSERT_TRUE(world->LoadSceneNow("Scenes/S.json"));
  GameObject* canvas = world->FindByPath("canvas");
  GameObject* copy = world->Instantiate(canvas);
  // Once the copy is renamed, the path canvas/gone can only mean the original's child.
  copy->SetName("copy");
  // Pressed directly, so the result does not depend on which of the two canvases a tap would
  // reach. The binding was authored with the id "gone"; in the copy it has to switch off the
  // copy's child and leave the original's active.
  copy->transform()->Find("btn")->GetComponent<Button>()->Press();
  EXPECT_FALSE(copy->transform()->Find("gone")->gameObject()->activeSelf());
  EXPECT_TRUE(world->FindByPath("canvas/gone")->activeSelf());
}

TEST_F(UiButtonTest, ColorTintGreysTheTargetWhileNotInteractableAndLeavesItsColourAlone) {
  WriteFile("Scenes/S.json", R"({"objects": [
    {"id": "canvas", "rectTransform": {}, "components": [{"type": "Canvas"}]},
    {"id": "own", "parent": "canvas", "rectTransform": {}, "components": [
      {"type": "Image", "fields": {"color": [1, 0, 0, 1]}},
      {"type": "Button", "fields": {"interactable": false, "transition": "ColorTint"}}]},
    {"id": "aimed", "parent": "canvas", "rectTransform": {}, "components": [
      {"type": "Image"},
      {"type": "Button", "fields": {"interactable": false, "transition": "ColorTint",
        "disabledColor": [0.5, 0.5, 0.5, 0.25], "targetGraphic": {"component": ["label", "Text"]}}}]},
    {"id": "label", "parent": "canvas", "rectTransform": {}, "components": [{"type": "Text"}]},
    {"id": "plain", "parent": "canvas", "rectTransform": {}, "components": [
      {"type": "Image"}, {"type": "Button", "fields": {"interactable": false}}]}]})");
  ASSERT_TRUE(world->LoadSceneNow("Scenes/S.json"));
  auto* own = Get<Image>("canvas/own");
  // The tint that applies when a scene gives no disabledColor. It multiplies the graphic's colour
  // channel by channel: red (1, 0, 0, 1) is drawn as (0.784, 0, 0, 0.502).
  const Color grey{0.784f, 0.784f, 0.784f, 0.502f};
  EXPECT_EQ(own->drawColor(), (Color{grey.r, 0, 0, grey.a}));
  EXPECT_EQ(own->color(), (Color{1, 0, 0, 1})) << "tweens and set_color work on the colour beneath";

  auto* label = Get<Text>("canvas/label");
  // The label has no authored colour, so multiplying leaves exactly the disabledColor of the
  // button that aims at it.
  EXPECT_EQ(label->drawColor(), (Color{0.5f, 0.5f, 0.5f, 0.25f}));
  EXPECT_EQ(Get<Image>("canvas/aimed")->drawColor(), Color()) << "only the target graphic is tinted";
  EXPECT_EQ(Get<Image>("canvas/plain")->drawColor(), Color()) << "no transition, no tint";

  Get<Button>("canvas/own")->SetInteractable(true);
  EXPECT_EQ(own->drawColor(), (Color{1, 0, 0, 1}));
  Get<Button>("canvas/own")->SetInteractable(false);
  // Changing the colour under an active tint must show at once and still be tinted: green is drawn
  // as (0, 0.784, 0, 0.502).
  own->SetColor({0, 1, 0, 1});
  EXPECT_EQ(own->drawColor(), (Color{0, grey.g, 0, grey.a}));

  // A disabled button shows nothing of its state; enabled again, it does.
  Get<Button>("canvas/aimed")->SetEnabled(false);
  EXPECT_EQ(label->drawColor(), Color());
  Get<Button>("canvas/aimed")->SetEnabled(true);
  EXPECT_EQ(label->drawColor(), (Color{0.5f, 0.5f, 0.5f, 0.25f}));
}

TEST_F(UiButtonTest, BadBindingsAreReportedWithWhereTheyAre) {
  // Arguments are not converted: 3 is no string, 1 is no bool, and a reference to an object is no
  // sprite. A method that takes nothing also refuses an extra argument.
  struct Case {
    const char* binding;
    const char* message;
  } cases[] = {
      {R"({"target": {"component": ["pic", "Image"]}, "method": "set_fillAmount", "arg": "full"})", "takes float"},
      {R"({"target": {"component": ["pic", "Image"]}, "method": "set_fill"})", "unknown method \"set_fill\""},
      {R"({"target": {"component": ["pic", "Image"]}, "method": "set_sprite", "arg": {"sprite": "Art/none.png"}})",
       "cannot load"},
      {R"({"target": {"component": ["label", "Text"]}, "method": "set_text", "arg": 3})", "takes string"},
      {R"({"target": {"component": ["panel", "CanvasGroup"]}, "method": "set_interactable", "arg": 1})", "takes bool"},
      {R"({"target": {"component": ["pic", "Image"]}, "method": "SetNativeSize", "arg": 1})", "takes no argument"},
      {R"({"target": {"component": ["pic", "Image"]}, "method": "set_sprite", "arg": {"object": "gone"}})",
       "takes engine::Sprite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.binding);
    // A list of one, so the faulty binding has index 0 in the pointer checked below.
    WriteScene(std::string("[") + c.binding + "]");
    // One bad binding makes the whole load fail; the reason is then read from the loader's error
    // list.
    EXPECT_FALSE(world->LoadSceneNow("Scenes/S.json"));
    bool found = false;
    for (const auto& e : world->Get<engine::ContentLoader>().lastErrors())
      if (e.file == "Scenes/S.json" && e.pointer.rfind("/objects/2/components/1/fields/onClick/0", 0) == 0 &&
          e.message.find(c.message) != std::string::npos)
        found = true;
    EXPECT_TRUE(found) << world->Get<engine::ContentLoader>().lastErrors().front().ToString();
  }
}

}  // namespace
}  // namespace engine::uitest
