/*
 * Pins down the rules of the popup container: how showing and hiding change the stack, which
 * events fire in what order, and when a popup instance is built, reused or dropped. Tests that
 * compare the whole trace clear it after their setup, so it holds just the call under test. One
 * test loads the scene itself instead of using the fixture, because it needs the container before
 * its first frame.
 */
#include <gtest/gtest.h>

#include "app/Boot.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"
#include "game/Utility/Logger/GameLogger.h"
#include "tests/game/Popup/PopupTestWorld.h"
#include "tests/support/HeadlessWorld.h"

using namespace popup_test;
using ZK_Popup::ZKPopup;

namespace {

class ZKPopupContainerTest : public PopupTestWorld {};

// The repeat is ignored because the id is already on top, and neither show event fires again. An
// id lower in the stack is treated differently, as the next test shows.
TEST_F(ZKPopupContainerTest, ShowingTheTopPopupAgainDoesNothing) {
  container->Show("wrong");
  container->Show("wrong");
  EXPECT_EQ(Stack(), (Ids{"wrong"}));
  EXPECT_EQ(Count("wrong.show"), 1);
  EXPECT_EQ(Count("container.show"), 1);
}

TEST_F(ZKPopupContainerTest, PopupShownAgainAboveAnotherStandsTwiceAndLowestGoesFirst) {
  ShowAll({"A", "B", "A"});
  EXPECT_EQ(Stack(), (Ids{"A", "B", "A"}));
  EXPECT_EQ(Count("A.show"), 2);
  EXPECT_EQ(container->popupsActive().front().Get(), container->popupsActive().back().Get()) << "one instance per id";

  trace().clear();
  // The popup on top is hidden, but the entry taken out is the lowest with its id: A, B, A becomes
  // B, A and not A, B. So A remains last although it has just been hidden.
  container->HideLastPopup();
  EXPECT_EQ(trace(), (Ids{"A.hide", "container.hide"}));
  EXPECT_EQ(Stack(), (Ids{"B", "A"}));
  ASSERT_NE(container->LastPopup(), nullptr);
  EXPECT_EQ(container->LastPopup()->PopupId(), "A");
  EXPECT_TRUE(container->ValueCondition());
}

TEST_F(ZKPopupContainerTest, HideByIdTakesOutTheMiddleEntry) {
  ShowAll({"A", "B", "C"});
  trace().clear();
  container->Hide("B");
  EXPECT_EQ(trace(), (Ids{"B.hide", "container.hide"}));
  EXPECT_EQ(Stack(), (Ids{"A", "C"}));
}

TEST_F(ZKPopupContainerTest, HideWithDataSkipsTheContainerHideList) {
  ShowAll({"A", "B"});
  trace().clear();
  container->Hide("A", engine::Payload::Copy(7));
  EXPECT_EQ(trace(), (Ids{"A.hide"}));
  EXPECT_EQ(Stack(), (Ids{"B"}));
}

TEST_F(ZKPopupContainerTest, HideAllHidesTopDownAndEmptiesTheStack) {
  ShowAll({"A", "B"});
  trace().clear();
  container->HideAllPopups();
  // Neither hide brings a container.hide entry, unlike HideLastPopup or Hide by id alone.
  EXPECT_EQ(trace(), (Ids{"B.hide", "A.hide"}));
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(container->LastPopup(), nullptr);
  EXPECT_FALSE(container->ValueCondition());
}

TEST_F(ZKPopupContainerTest, HideAllKeepsAPopupThatAHideCallbackShowed) {
  ShowAll({"A", "B"});
  // Runs while HideAllPopups is still working through A and B, so C joins the stack midway.
  // Emptying the stack wholesale at the end would lose C.
  container->LastPopup()->onHideEvent.AddListener([this] { container->Show("C"); });
  container->HideAllPopups();
  EXPECT_EQ(Stack(), (Ids{"C"})) << "C is on screen, so it must stay closable";
}

TEST_F(ZKPopupContainerTest, InstanceIsBuiltOnceUnderTheContainerAndReused) {
  container->Show("A");
  ZKPopup* first = container->LastPopup();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform()->parent(), container->transform());
  EXPECT_EQ(first->transform()->localPosition(), (engine::Vector3{0, 1, 0})) << "template's local placement kept";
  EXPECT_TRUE(first->gameObject()->activeSelf()) << "show activates the inactive template copy";
  EXPECT_EQ(Count("A.start"), 0) << "the first-frame step waits for the next frame";

  world->Step();
  EXPECT_EQ(Count("A.start"), 1);

  container->Hide("A");
  EXPECT_FALSE(first->gameObject()->activeSelf()) << "the authored hide list deactivates it";
  container->Show("A");
  EXPECT_EQ(container->LastPopup(), first);
  EXPECT_EQ(container->transform()->childCount(), 1);
  world->Step();
  EXPECT_EQ(Count("A.start"), 1) << "start runs once per instance";
}

TEST_F(ZKPopupContainerTest, UnknownIdIsLoggedAndChangesNothing) {
  GameLogger::SetEnabled(true);
  container->Show("A");
  container->Show("nope");
  EXPECT_TRUE(world->log().Contains("Popup Is Null  : nope"));
  EXPECT_EQ(Stack(), (Ids{"A"}));
  EXPECT_EQ(container->transform()->childCount(), 1);
  // The lookup fails before the container's show event, so the one count is from A.
  EXPECT_EQ(Count("container.show"), 1);
}

TEST_F(ZKPopupContainerTest, IdsAreCaseSensitive) {
  container->Show("a");
  EXPECT_TRUE(Stack().empty());
}

TEST_F(ZKPopupContainerTest, HidingWhatIsNotShownDoesNothing) {
  container->HideLastPopup();
  container->HideAllPopups();
  // A is known but not shown while the stack is empty; below, B is known but not shown while A is,
  // and the unknown id goes through the data overload.
  container->Hide("A");
  container->Show("A");
  container->Hide("B");
  container->Hide("nope", engine::Payload());
  EXPECT_EQ(Stack(), (Ids{"A"}));
  EXPECT_EQ(Count("container.hide"), 0);
  EXPECT_EQ(Count("A.hide"), 0);
}

TEST(ZKPopupContainerFirstFrame, InstancesMadeBeforeTheFirstFrameAreForgotten) {
  app::RegisterAllTypes();
  engine::Registry::Get().Once("test.popup_trace", [](engine::Registry& r) { PopupTrace::Register(r); });
  HeadlessWorld world(std::string(RS_FIXTURES_DIR) + "/popups");
  ASSERT_TRUE(world.LoadSceneNow("Scenes/Popups.json"));
  auto* container = ZK_Popup::ZKPopupContainer::InstanceOrNull();
  ASSERT_NE(container, nullptr);

  // The container is used before its first frame, which starts its record of instances afresh. The
  // copy made here is then no longer found, so the later Show builds a second one beside it.
  container->Show("A");
  ZKPopup* early = container->LastPopup();
  container->Hide("A");
  world.Step();  // the container's first frame
  container->Show("A");
  ZKPopup* later = container->LastPopup();
  ASSERT_NE(later, nullptr);
  EXPECT_NE(later, early);
  EXPECT_EQ(container->transform()->childCount(), 2) << "the early instance stays in the scene";
}

TEST_F(ZKPopupContainerTest, InstanceDestroyedFromOutsideCountsAsNone) {
  ShowAll({"A", "B"});
  ZKPopup* b = container->LastPopup();
  world->Destroy(b->gameObject());
  world->Step();  // destruction lands at the end of the frame

  EXPECT_EQ(Stack(), (Ids{"A"}));
  ASSERT_NE(container->LastPopup(), nullptr);
  EXPECT_EQ(container->LastPopup()->PopupId(), "A");

  container->Show("B");
  EXPECT_EQ(Stack(), (Ids{"A", "B"})) << "a fresh instance from the template";
  EXPECT_EQ(Count("B.show"), 2);

  world->Destroy(container->LastPopup()->gameObject());
  // Both remaining entries lose their objects in one frame, so the calls below meet a stack of
  // dead entries and must treat it as empty.
  world->Destroy(container->popupsActive().front()->gameObject());
  world->Step();
  EXPECT_FALSE(container->ValueCondition());
  container->HideLastPopup();
  container->HideAllPopups();
  EXPECT_TRUE(Stack().empty());
}

}  // namespace
