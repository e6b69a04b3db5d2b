/*
 * Feeds pointer presses, moves and releases into a UI world and checks which object hears them.
 * The fixture puts buttons and recorders on a canvas, and both append to one shared log. A test
 * taps a point or queues raw input and steps the world, then takes the log and compares names and
 * order with what it expects. The cases cover overlap and canvas sorting, groups and flags that
 * stop or pass the pointer, bubbling to a parent, press and release pairing, handlers that change
 * the scene mid-event, and scaled, camera and world canvases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/IPointerClickHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::uitest {
namespace {

// Writes "tag.down", "tag.up", "tag.click" as it is told.
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  // Must be set before the first pointer event arrives, because the handlers write through it
  // without a null check.
  std::vector<std::string>* log = nullptr;
  std::string tag;
  // Runs after the press has been logged, so a test can change the scene from inside the handler
  // and still see the "down" entry.
  std::function<void()> onDown;
  // A copy of the latest event of the three kinds; after a release without a click it holds the
  // release data.
  PointerEventData last;
  void OnPointerDown(const PointerEventData& e) override {
    last = e;
    log->push_back(tag + ".down");
    if (onDown) onDown();
  }
  void OnPointerUp(const PointerEventData& e) override {
    last = e;
    log->push_back(tag + ".up");
  }
  void OnPointerClick(const PointerEventData& e) override {
    last = e;
    log->push_back(tag + ".click");
  }
};

// Owns the canvas and the log. Recorders keep a pointer to the log and button listeners reach it
// through the fixture, so entries from different objects land in the order they happened.
class UiEventSystemTest : public UiWorldTest {
 protected:
  void SetUp() override {
    UiWorldTest::SetUp();
    canvas = MakeCanvas();
  }
  // A button with an image, centred `center` pixels from the screen centre; its clicks go to the log.
  Button* MakeButton(const std::string& name, Transform* parent, Vector2 size, Vector2 center = {0, 0}) {
    RectTransform* rt = MakeRect(name, parent, size, center);
    rt->gameObject()->AddComponent<Image>();
    auto* b = rt->gameObject()->AddComponent<Button>();
    // The name is captured by value because the listener outlives this call.
    b->onClick().AddListener([this, name] { log.push_back(name); });
    return b;
  }
  Recorder* MakeRecorder(const std::string& name, Transform* parent, Vector2 size, Vector2 center = {0, 0}) {
    RectTransform* rt = MakeRect(name, parent, size, center);
    // The recorder draws nothing itself; the image gives the pointer something to hit.
    rt->gameObject()->AddComponent<Image>();
    auto* r = rt->gameObject()->AddComponent<Recorder>();
    r->log = &log;
    r->tag = name;
    return r;
  }
  static constexpr Vector2 kCenter{540, 960};
  // Offsets are in screen pixels from the centre, with positive y upward: At(60, 60) is {600,
  // 1020}.
  Vector2 At(float dx, float dy) { return {kCenter.x + dx, kCenter.y + dy}; }
  // Empties the log as it returns it, so an expectation covers just what happened since the
  // previous Take.
  std::vector<std::string> Take() {
    auto out = log;
    log.clear();
    return out;
  }

  Canvas* canvas = nullptr;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(UiEventSystemTest, ClickReachesOnlyTheTopmostButton) {
  MakeButton("under", canvas->transform(), {200, 200});
  MakeButton("over", canvas->transform(), {100, 100}, {50, 50});  // later sibling: drawn on top
  // "under" spans -100..100 around the centre and "over" 0..100 on both axes, so this point lies
  // in both and the next tap, at -60, in "under" alone.
  Tap(At(60, 60));
  EXPECT_EQ(Take(), Log{"over"});
  Tap(At(-60, -60));
  EXPECT_EQ(Take(), Log{"under"});
  Tap(At(300, 300));
  EXPECT_EQ(Take(), Log{}) << "nothing under the pointer";

  // Another canvas later in the tree is on top at equal sorting orders...
  Canvas* later = MakeCanvas("later");
  MakeButton("later", later->transform(), {40, 40}, {60, 60});
  Tap(At(60, 60));
  EXPECT_EQ(Take(), Log{"later"});
  // The later canvas has nothing at this point, so the hit falls through to the canvas below it.
  Tap(At(-60, -60));
  EXPECT_EQ(Take(), Log{"under"});
  // ...and below once the earlier canvas sorts higher.
  canvas->SetSortingOrder(1);
  Tap(At(60, 60));
  EXPECT_EQ(Take(), Log{"over"});
  Canvas* back = MakeCanvas("back");
  // Created last, yet sorted below the others. Its button reaches 500 pixels each way, so it lies
  // beneath "under" at -60 and is alone at 400.
  back->SetSortingOrder(-1);
  MakeButton("back", back->transform(), {1000, 1000});
  Tap(At(-60, -60));
  EXPECT_EQ(Take(), Log{"under"});
  Tap(At(400, 400));
  EXPECT_EQ(Take(), Log{"back"});
}

// Both buttons cover the same square, so "under" can get the click only if the pointer passes
// through "over".
TEST_F(UiEventSystemTest, WhatLetsThePointerThrough) {
  MakeButton("under", canvas->transform(), {200, 200});
  Button* over = MakeButton("over", canvas->transform(), {200, 200});
  struct Case {
    const char* what;
    // The undo has to restore "over" completely, since the next round starts by expecting it to
    // take the click.
    std::function<void()> apply, undo;
  } cases[] = {
      {"group that does not block rays",
       [&] { over->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
       [&] { world->DestroyImmediate(over->GetComponent<CanvasGroup>()); }},
      {"graphic that is not a ray target", [&] { over->GetComponent<Image>()->SetRaycastTarget(false); },
       [&] { over->GetComponent<Image>()->SetRaycastTarget(true); }},
      {"disabled graphic", [&] { over->GetComponent<Image>()->SetEnabled(false); },
       [&] { over->GetComponent<Image>()->SetEnabled(true); }},
      {"inactive object", [&] { over->gameObject()->SetActive(false); }, [&] { over->gameObject()->SetActive(true); }},
      {"squashed to nothing",
       [&] {
         over->transform()->SetLocalScale({0, 0, 1});
       },
       [&] {
         over->transform()->SetLocalScale({1, 1, 1});
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Tapping before the change shows that "over" is hittable at the start of the round, which
    // also checks the undo of the round before.
    Tap(kCenter);
    EXPECT_EQ(Take(), Log{"over"});
    c.apply();
    Tap(kCenter);
    EXPECT_EQ(Take(), Log{"under"});
    c.undo();
  }
}

TEST_F(UiEventSystemTest, GroupThatIgnoresParentsBlocksAgainUnderAPassThroughGroup) {
  MakeButton("under", canvas->transform(), {200, 200});
  RectTransform* panel = MakeRect("panel", canvas->transform(), {300, 300});
  panel->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  Button* inner = MakeButton("inner", panel, {200, 200});
  Tap(kCenter);
  EXPECT_EQ(Take(), Log{"under"});
  auto* own = inner->gameObject()->AddComponent<CanvasGroup>();
  // With this set, the button's own group, which blocks rays by default, decides in place of the
  // panel's pass-through group.
  own->SetIgnoreParentGroups(true);
  Tap(kCenter);
  EXPECT_EQ(Take(), Log{"inner"});
}

// Unlike a group that does not block rays, a non-interactable one leaves its graphics hittable:
// the button absorbs the tap and "under" stays silent.
TEST_F(UiEventSystemTest, NonInteractableGroupSwallowsTheClick) {
  MakeButton("under", canvas->transform(), {200, 200});
  RectTransform* panel = MakeRect("panel", canvas->transform(), {300, 300});
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  Button* button = MakeButton("button", panel, {200, 200});
  group->SetInteractable(false);
  Tap(kCenter);
  EXPECT_EQ(Take(), Log{}) << "the button is hit but does nothing, and nothing below gets the click";
  EXPECT_FALSE(button->IsInteractable());

  // A nearer group that ignores its parents decides alone.
  auto* own = button->gameObject()->AddComponent<CanvasGroup>();
  own->SetIgnoreParentGroups(true);
  Tap(kCenter);
  EXPECT_EQ(Take(), Log{"button"});
  // Both groups allow interaction again after these two calls, which leaves the button's own flag
  // as the one reason for silence.
  own->SetIgnoreParentGroups(false);
  group->SetInteractable(true);
  button->SetInteractable(false);
  Tap(kCenter);
  EXPECT_EQ(Take(), Log{}) << "the button's own flag";
}

TEST_F(UiEventSystemTest, ClickOnAChildImageBubblesToTheParentButton) {
  RectTransform* holder = MakeRect("holder", canvas->transform(), {200, 200});
  auto* button = holder->gameObject()->AddComponent<Button>();
  button->onClick().AddListener([this] { log.push_back("holder"); });
  RectTransform* icon = MakeRect("icon", holder, {50, 50});
  icon->gameObject()->AddComponent<Image>();
  Tap(kCenter);
  EXPECT_EQ(Take(), Log{"holder"});
  // Inside the holder's rect, which reaches 100 from the centre, but outside the icon, which
  // reaches 25.
  Tap(At(80, 80));
  EXPECT_EQ(Take(), Log{}) << "the holder has no graphic of its own to hit";

  // A child with a click handler of its own keeps the click.
  Recorder* own = icon->gameObject()->AddComponent<Recorder>();
  own->log = &log;
  own->tag = "icon";
  Tap(kCenter);
  EXPECT_EQ(Take(), (Log{"icon.down", "icon.up", "icon.click"}));
}

TEST_F(UiEventSystemTest, ClickNeedsPressAndReleaseOverTheSameHandler) {
  Recorder* a = MakeRecorder("a", canvas->transform(), {100, 100}, {-100, 0});
  MakeRecorder("b", canvas->transform(), {100, 100}, {100, 0});

  // Recorder "a" spans x from -150 to -50 and "b" from 50 to 150, both 50 up and down from the
  // centre.
  input().QueuePointerDown(At(-100, 0));
  world->Step();
  EXPECT_EQ(Take(), Log{"a.down"});
  EXPECT_TRUE(a->last.pointerPress == a->gameObject());
  input().QueuePointerMove(At(100, 0));
  input().QueuePointerUp(At(100, 0));
  world->Step();
  EXPECT_EQ(Take(), Log{"a.up"}) << "released over another handler: up to the pressed one, no click";
  // At release the event names two objects: the one under the pointer, "b", while delivery still
  // goes to the pressed "a". The press position stays where the press began.
  EXPECT_TRUE(a->last.pointerEnter == Ref<GameObject>(world->FindByPath("Canvas/b")));
  EXPECT_EQ(a->last.pressPosition, At(-100, 0));

  input().QueuePointerDown(At(-120, 10));
  world->Step();
  input().QueuePointerMove(At(300, 300));
  world->Step();
  // A different point from the press but still within "a"; the click depends on the object under
  // the pointer, not on the distance moved.
  input().QueuePointerUp(At(-80, -10));
  world->Step();
  EXPECT_EQ(Take(), (Log{"a.down", "a.up", "a.click"})) << "wandering off between press and release is fine";
  EXPECT_EQ(a->last.clickCount, 1);

  // Press and release are both handled in a single step here, and the release over "a" makes no
  // click without a press on it.
  input().QueuePointerDown(At(300, 300));
  input().QueuePointerUp(At(-100, 0));
  world->Step();
  EXPECT_EQ(Take(), Log{}) << "pressed over nothing";
}

TEST_F(UiEventSystemTest, HandlerThatHidesItsObjectOnPressGetsNoClick) {
  MakeButton("under", canvas->transform(), {200, 200});
  Recorder* r = MakeRecorder("r", canvas->transform(), {100, 100});
  // Hiding the object during the press uncovers "under" before the release, and the hidden
  // recorder then hears neither the release nor the click.
  r->onDown = [r] { r->gameObject()->SetActive(false); };
  Tap(kCenter);
  EXPECT_EQ(Take(), Log{"r.down"}) << "and the button uncovered meanwhile was not pressed";
  // The hook has to go before the second tap, or the object would hide itself again.
  r->onDown = nullptr;
  r->gameObject()->SetActive(true);
  Tap(kCenter);
  EXPECT_EQ(Take(), (Log{"r.down", "r.up", "r.click"}));
}

// A button closing its own popup is the usual case: its other handlers (the click sound)
// still hear the click, whatever the earlier ones switched off meanwhile.
TEST_F(UiEventSystemTest, EveryHandlerEnabledWhenTheClickBeganHearsIt) {
  struct Case {
    const char* what;
    std::function<void(Button*, Recorder*)> firstHandlerDoes;
  };
  const Case cases[] = {
      {"hides the object", [](Button* b, Recorder*) { b->gameObject()->SetActive(false); }},
      {"disables the later handler", [](Button*, Recorder* r) { r->SetEnabled(false); }},
      {"destroys the object", [this](Button* b, Recorder*) { world->Destroy(b->gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Button* b = MakeButton("close", canvas->transform(), {100, 100});
    // Added after the Button on the same object, so it hears the click second, once the button's
    // listeners have already done their damage.
    auto* r = b->gameObject()->AddComponent<Recorder>();
    r->log = &log;
    r->tag = "sound";
    b->onClick().AddListener([&c, b, r] { c.firstHandlerDoes(b, r); });
    // Taken before the tap because the raw pointer may be dangling afterwards; the reference tests
    // false once the object is gone.
    const Ref<GameObject> button(b->gameObject());
    Tap(kCenter);
    EXPECT_EQ(Take(), (Log{"sound.down", "sound.up", "close", "sound.click"}));
    if (button) world->Destroy(button.Get());
    // Lets the pending destruction finish, so this round's button is gone before the next one is
    // made in the same place.
    world->Step();
  }
}

TEST_F(UiEventSystemTest, CanvasScaledFromAReferenceResolutionIsHitInScreenPixels) {
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({540, 960});  // half the screen: one unit is two pixels
  // 100 units wide, centred 200 units right of the centre: pixels 840..1040 from the left.
  RectTransform* rt = MakeRect("b", canvas->transform(), {100, 100}, {200, 0});
  rt->gameObject()->AddComponent<Image>();
  rt->gameObject()->AddComponent<Button>()->onClick().AddListener([this] { log.push_back("b"); });
  // Vertically the button covers pixels 860..1060. These two taps land 5 pixels inside the left
  // edge and the upper right corner; the later pair lands 5 outside the left and top edges.
  Tap({845, 960});
  Tap({1035, 1055});
  EXPECT_EQ(Take(), (Log{"b", "b"}));
  Tap({835, 960});
  Tap({940, 1065});
  EXPECT_EQ(Take(), Log{});
}

TEST_F(UiEventSystemTest, CameraCanvasIsHitThroughItsCamera) {
  GameObject* camObject = world->CreateGameObject("cam");
  camObject->transform()->SetPosition({10, -4, -10});
  auto* cam = camObject->AddComponent<Camera>();
  canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  canvas->SetPlaneDistance(10);
  RectTransform* rt = MakeRect("b", canvas->transform(), {100, 100}, {200, 0});
  rt->gameObject()->AddComponent<Image>();
  rt->gameObject()->AddComponent<Button>()->onClick().AddListener([this] { log.push_back("b"); });
  // The canvas must be placed in front of the camera before its corners are read.
  world->Step();
  // The canvas fills the camera's view on its plane, in the camera's world units.
  Vector3 corners[4];
  static_cast<RectTransform*>(canvas->transform())->GetWorldCorners(corners);
  // The view is 10 units tall around the camera's y of -4, hence -9 to 1, and the plane lies at z
  // = -10 + 10 = 0.
  EXPECT_NEAR(corners[0].y, -9, 1e-4);
  EXPECT_NEAR(corners[2].y, 1, 1e-4);
  EXPECT_NEAR(corners[0].z, 0, 1e-4);
  EXPECT_NEAR(corners[2].x - corners[0].x, 10 * 1080.0f / 1920, 1e-4);
  // The button is still laid out in pixels, 150 to 250 right of the centre, although the canvas is
  // under 6 world units wide.
  Tap(At(210, 10));
  EXPECT_EQ(Take(), Log{"b"});
  Tap(At(0, 0));
  EXPECT_EQ(Take(), Log{});

  camObject->transform()->SetPosition({10, 100, -10});  // the canvas follows its camera
  Tap(At(210, 10));
  EXPECT_EQ(Take(), Log{"b"});
}

TEST_F(UiEventSystemTest, WorldCanvasIsHitWhereTheMainCameraSeesIt) {
  // Removes the fixture's canvas so that the board is the one canvas in the world; the member must
  // not be used after this.
  world->DestroyImmediate(canvas->gameObject());
  GameObject* w = world->CreateGameObject("board", nullptr, true);
  // Kept inactive while it is set up, so the canvas is already in world space when it first
  // becomes active.
  w->SetActive(false);
  static_cast<RectTransform*>(w->transform())->SetSizeDelta({4, 3});
  w->transform()->SetPosition({7, 8, 2});
  w->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
  w->SetActive(true);
  RectTransform* rt = MakeRect("b", w->transform(), {1, 1}, {1, 0});
  rt->gameObject()->AddComponent<Image>();
  rt->gameObject()->AddComponent<Button>()->onClick().AddListener([this] { log.push_back("b"); });
  Tap(At(0, 0));
  EXPECT_EQ(Take(), Log{}) << "no camera, no hits";

  GameObject* cam = world->CreateGameObject("cam");
  // Straight in front of the board's centre, which therefore appears at the screen centre, with
  // the button one unit to its right.
  cam->transform()->SetPosition({7, 8, -10});
  cam->AddComponent<Camera>();
  // 5.625 x 10 units over 1080 x 1920 pixels: one unit is 192 pixels.
  Tap(At(192, 0));
  // The button is one unit wide, so it reaches 96 pixels from its centre: 90 hits, and 100 in the
  // last tap misses.
  Tap(At(192 + 90, 90));
  EXPECT_EQ(Take(), (Log{"b", "b"}));
  Tap(At(0, 0));
  Tap(At(192 + 100, 0));
  EXPECT_EQ(Take(), Log{});
}

}  // namespace
}  // namespace engine::uitest
