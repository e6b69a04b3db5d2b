/*
 * Follows scroller lists from data to screen: container assets turn their entries into payloads,
 * the grid and simple lists feed those to an EnhancedScroller, and the item views show them and
 * answer taps. The fixtures build on ScrollListsTest, which supplies a world, a canvas and a list
 * object with a scroller; each derived one adds its own components. Handing a list new data
 * changes nothing on screen until its next reload. Expected positions and counts are worked out
 * from 200-unit cells and the height of the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/device/RecordingUrlOpener.h"
#include "engine/device/UrlOpener.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EnhancedScroller.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Events/GameEventSO.h"
#include "game/Game/ListItems/LevelItem.h"
#include "game/Game/ListItems/MoreGameItem.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"
#include "game/GameTypes.h"
#include "game/ScrollLists/EnhancedScrollerGrid.h"
#include "game/ScrollLists/EnhancedScrollerNewList.h"
#include "game/ScrollLists/EnhancedScrollerSimple.h"
#include "game/ScrollLists/UIScrollGridItem.h"
#include "game/Utility/Logger/GameLogger.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "game/Utility/ScrollerData/AppLinkScrollerContainerSO.h"
#include "game/Utility/ScrollerData/SpriteDataContainerSO.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using Ints = std::vector<int>;
using AppLinkData = AppLinkScrollerContainerSO::AppLinkData;

std::vector<std::string>* gTrace = nullptr;  // where every TraceItem writes (clones copy no pointers)

// An item view that remembers what it was given.
class TraceItem : public UIScrollItem {
 public:
  static void Register(engine::Registry& r) { r.Add<TraceItem, UIScrollItem>("test.TraceItem"); }
  void Setup(const engine::Payload& data) override {
    // A payload of another type yields null here and shows as "?", so a wrong hand-over appears as
    // a mismatched name and not as a crash.
    const SpriteData* d = data.As<SpriteData>();
    shown = d ? d->name : "?";
  }
  void CellViewSelected() override {
    if (gTrace) gTrace->push_back("selected " + shown);
  }
  std::string shown;
};

// Finds part anywhere in a line. Log lines pile up, so tests clear the log before the call whose
// message they check.
bool Logged(engine::World& world, const std::string& part) {
  for (const auto& l : world.log().lines())
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

class ScrollListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    engine::Registry::Get().Once("test.scroll_lists", [](engine::Registry& r) { TraceItem::Register(r); });
    GameLogger::SetEnabled(true);
    engine::GameObject* canvas = world.CreateGameObject("Canvas", nullptr, true);
    canvas->AddComponent<engine::Canvas>();
    list = world.CreateGameObject("List", canvas->transform(), true);
    // With 200-unit cells a height of 500 shows two and a half of them. Tests that need another
    // number resize the list.
    engine::RectTransform::Of(list->transform())->SetSizeDelta({900, 500});
    list->AddComponent<engine::Image>();
    scroller = list->AddComponent<engine::EnhancedScroller>();
  }
  // Makes entries p0 to p(n-1), so a name tells its index. The world takes ownership, so the
  // returned pointer is only for use while the world lives. The counter gives each list its own
  // path.
  SpriteDataContainerSO* Pictures(int n) {
    auto owned = std::make_unique<SpriteDataContainerSO>();
    for (int i = 0; i < n; ++i) owned->container.push_back({"p" + std::to_string(i), {}});
    return static_cast<SpriteDataContainerSO*>(
        world.AdoptAsset(std::move(owned), "Lists/P" + std::to_string(++assets) + ".json"));
  }
  // An inactive object standing in for an authored template.
  template <class T>
  T* Template(const std::string& name) {
    engine::GameObject* go = world.CreateGameObject(name, nullptr, true);
    go->SetActive(false);
    return go->AddComponent<T>();
  }
  TraceItem* ItemTemplate() {
    TraceItem* item = Template<TraceItem>("Item");
    item->SetCellIdentifier("Item");
    return item;
  }

  HeadlessWorld world;
  engine::GameObject* list = nullptr;
  engine::EnhancedScroller* scroller = nullptr;
  int assets = 0;
};

// ---- containers

TEST_F(ScrollListsTest, AppLinksShowWhatThisPlatformShowsAndAreCutOncePerLoad) {
  // Links 0 and 2 are shown on Android and only link 1 on iOS, so reading the wrong platform's
  // flag would give one entry, not two.
  AppLinkScrollerContainerSO links;
  for (bool shown : {true, false, true}) {
    AppLinkData d;
    d.IsDiplayAndroid = shown;
    d.LinkAndroid = "https://example.com/" + std::to_string(links._appLinks.size());
    d.IsDiplayIOS = !shown;
    links._appLinks.push_back(d);
  }
  std::vector<engine::Payload>& first = links.EnhancedScrollerDataContainer();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].As<AppLinkData>()->LinkAndroid, "https://example.com/0");
  EXPECT_EQ(first[1].As<AppLinkData>()->LinkAndroid, "https://example.com/2");
  EXPECT_EQ(&links.EnhancedScrollerDataContainer(), &first) << "every reader gets the same list";
  EXPECT_EQ(first.size(), 2u) << "a second read appends nothing";

  // With nothing to show every read walks the links again.
  for (auto& d : links._appLinks) d.IsDiplayAndroid = false;
  // Stands for a new load: it drops the two links cut earlier, which would otherwise be returned
  // whatever the flags say now.
  links.OnEnable();
  EXPECT_TRUE(links.EnhancedScrollerDataContainer().empty());
  links._appLinks[1].IsDiplayAndroid = true;
  ASSERT_EQ(links.EnhancedScrollerDataContainer().size(), 1u);
  EXPECT_EQ(links.EnhancedScrollerDataContainer()[0].As<AppLinkData>()->LinkAndroid, "https://example.com/1");
}

TEST_F(ScrollListsTest, PictureSearchFallsBackToTheFirstAndTheCacheOutlivesEdits) {
  SpriteDataContainerSO* pictures = Pictures(3);
  struct Case {
    int key;
    std::string want;
    bool reported;
  } cases[] = {{2, "p2", false}, {0, "p0", false}, {5, "p0", true}, {3, "p0", true}, {-1, "p0", true}};
  // Three entries make keys 0 to 2 valid. Key 3 is the first past the end, and a negative key
  // falls back in the same way.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    world.log().Clear();
    EXPECT_EQ(pictures->Search(c.key).name, c.want);
    EXPECT_EQ(Logged(world, "Out Of Range ->  Return First Element "), c.reported);
  }
  SpriteDataContainerSO empty;
  world.log().Clear();
  // With no first element to fall back on, the result is an entry without a name, and a different
  // message is logged.
  EXPECT_EQ(empty.Search(0).name, "");
  EXPECT_TRUE(Logged(world, "Out Of Range And Container Is Zero "));

  // This first read fixes the list. The entry added and the name changed after it reach the
  // container but not the payloads already made.
  std::vector<engine::Payload>& read = pictures->EnhancedScrollerDataContainer();
  ASSERT_EQ(read.size(), 3u);
  pictures->VariableCustom().push_back({"late", {}});
  pictures->VariableCustom()[0].name = "renamed";
  EXPECT_EQ(&pictures->EnhancedScrollerDataContainer(), &read);
  EXPECT_EQ(read.size(), 3u) << "lists keep the entries of the first read";
  EXPECT_EQ(read[0].As<SpriteData>()->name, "p0") << "copies, not the entries themselves";
}

// ---- grid list

TEST_F(ScrollListsTest, RowsAreCutFullButTheLast) {
  auto items = [](int n) { return std::vector<engine::Payload>(static_cast<size_t>(n), engine::Payload::Copy(1)); };
  struct Case {
    int n, perRow;
    std::vector<size_t> rows;
  } cases[] = {{7, 3, {3, 3, 1}}, {6, 3, {3, 3}}, {1, 3, {1}}, {0, 3, {}}, {5, 0, {}}, {0, 0, {}}, {5, -2, {}}};
  // Seven by three gives rows of 3, 3 and 1, while six by three leaves no empty row at the end. A
  // row size of zero or less yields no rows, whatever the number of items.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " by " + std::to_string(c.perRow));
    std::vector<size_t> got;
    for (const auto& row : EnhancedScrollerGrid::CutIntoRows(items(c.n), c.perRow)) got.push_back(row.size());
    EXPECT_EQ(got, c.rows);
  }
}

class GridTest : public ScrollListsTest {
 protected:
  void SetUp() override {
    ScrollListsTest::SetUp();
    // The templates are nested: a row fills its slots with copies of the item template. The number
    // per row is left at the grid's default, which the tests below rely on being three.
    UIScrollGridItem* row = Template<UIScrollGridItem>("Row");
    row->SetCellIdentifier("Row");
    row->scrollItemPrefab = engine::Ref<UIScrollItem>(ItemTemplate());
    grid = list->AddComponent<EnhancedScrollerGrid>();
    grid->gridItemPrefab = engine::Ref<UIScrollGridItem>(row);
    grid->enhancedScroller = engine::Ref<engine::EnhancedScroller>(scroller);
    grid->heightItem = 200;
    grid->onReloadStartDataIndexEvent.AddListener([this](int i) { reloads.push_back(i); });
    world.Step();  // Start: the grid takes the scroller
  }
  // The items shown: their cell index and name, by cell index.
  std::vector<std::pair<int, std::string>> Items() {
    // Walks three levels: rows under the scroller's container, slots under each row, items in each
    // slot. Inactive rows, kept for reuse, and switched-off items are skipped. Each active child
    // of a slot is taken to carry a TraceItem.
    std::vector<std::pair<int, std::string>> out;
    for (engine::Transform* r : scroller->container()->children()) {
      if (!r->gameObject()->activeSelf()) continue;
      for (engine::Transform* element : r->children())
        for (engine::Transform* t : element->children())
          if (t->gameObject()->activeSelf()) {
            auto* item = t->gameObject()->GetComponent<TraceItem>();
            out.emplace_back(item->cellIndex, item->shown);
          }
    }
    // Child order follows the reuse of row views, not their place on screen, so the items are
    // sorted before they are compared.
    std::sort(out.begin(), out.end());
    return out;
  }
  EnhancedScrollerGrid* grid = nullptr;
  Ints reloads;
};

TEST_F(GridTest, SevenItemsMakeThreeRowsAndTheLastShowsOne) {
  engine::RectTransform::Of(list->transform())->SetSizeDelta({900, 350});
  world.Step();
  grid->NewList(Pictures(7));
  grid->OnReloadData();
  EXPECT_EQ(scroller->numberOfCells(), 3);
  EXPECT_EQ(Items(), (std::vector<std::pair<int, std::string>>{
                         {0, "p0"}, {1, "p1"}, {2, "p2"}, {3, "p3"}, {4, "p4"}, {5, "p5"}}))
      << "two rows show in 350";
  // The content of 600 less the height of 350 gives position 250, which leaves rows 1 and 2 in
  // view: items 3 to 6.
  scroller->SetScrollPosition(scroller->ScrollSize());
  const auto shown = Items();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown.back(), (std::pair<int, std::string>{6, "p6"})) << "the partial row's other slots are off";
  EXPECT_EQ(scroller->createdCellCount(), 2) << "the first row's view came back for the last";

  // A row view recycled from a full row to the partial one hides its empty slots.
  engine::RectTransform::Of(list->transform())->SetSizeDelta({900, 150});
  world.Step();
  scroller->SetScrollPosition(0);
  scroller->SetScrollPosition(scroller->ScrollSize());
  EXPECT_EQ(Items(), (std::vector<std::pair<int, std::string>>{{6, "p6"}}));
}

TEST_F(GridTest, JumpsAndReloadsCountInRows) {
  grid->NewList(Pictures(9));
  // The expected position is the row's centre, row * 200 + 100, less half of this height. Item 5
  // is in row 5 / 3 = 1, giving 250. The cases run from 50 to 450, within the scroll range of 600
  // - 100 = 500, so no jump is cut short.
  engine::RectTransform::Of(list->transform())->SetSizeDelta({900, 100});
  world.Step();
  grid->OnReloadData();
  struct Case {
    int item, row;
  } cases[] = {{5, 1}, {6, 2}, {0, 0}, {8, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    grid->OnJumpToDataIndex(c.item);
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), c.row * 200 + 100 - 50) << "the row centred";
  }
  grid->startDataIndex = 2;
  // Row 2 begins at 2 * 200 = 400. As an item index, 2 would lie in row 0.
  grid->OnReloadData();
  EXPECT_FLOAT_EQ(scroller->scrollPosition(), 400) << "a row index, not an item index";
  // The jumps add nothing here; just the two reloads do, each with its start index.
  EXPECT_EQ(reloads, (Ints{0, 2}));

  world.log().Clear();
  grid->NewList(nullptr);
  grid->OnReloadData();
  EXPECT_EQ(scroller->numberOfCells(), 0);
  EXPECT_TRUE(Logged(world, "scrollDataContainerSO Null "));
}

// ---- simple list

class SimpleTest : public ScrollListsTest {
 protected:
  // The list gets its pictures and a first frame but is not reloaded, so each test starts with an
  // empty scroller and an empty trace.
  void SetUp() override {
    ScrollListsTest::SetUp();
    simple = list->AddComponent<EnhancedScrollerSimple>();
    itemTemplate = ItemTemplate();
    gTrace = &trace;
    simple->scrollItemPrefab = engine::Ref<UIScrollItem>(itemTemplate);
    simple->enhancedScroller = engine::Ref<engine::EnhancedScroller>(scroller);
    simple->onReloadStartDataIndexEvent.AddListener(
        [this](int i) { trace.push_back("reloaded " + std::to_string(i)); });
    simple->NewList(Pictures(5));
    world.Step();
  }
  // The trace dies with the fixture, so the global must not keep pointing to it into the next
  // test.
  void TearDown() override { gTrace = nullptr; }
  EnhancedScrollerSimple* simple = nullptr;
  TraceItem* itemTemplate = nullptr;
  std::vector<std::string> trace;
};

TEST_F(SimpleTest, ReloadJumpsToTheStartItemAndSelectsItAtTheEndOfTheFrame) {
  simple->startDataIndex = 1;
  simple->In_EnhancedScrollerSimple_ReloadData();
  EXPECT_EQ(scroller->numberOfCells(), 5);
  EXPECT_FLOAT_EQ(scroller->contentSize(), 5 * 200);
  EXPECT_FLOAT_EQ(scroller->scrollPosition(), 200) << "item 1's leading edge at the top";
  // From position 200 the height of 500 reaches to 700, so items 1, 2 and 3 are in view, the last
  // one in part.
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(static_cast<TraceItem*>(scroller->GetCellViewAtDataIndex(i))->shown, "p" + std::to_string(i));
  EXPECT_EQ(trace, (std::vector<std::string>{"reloaded 1"})) << "selection waits for the end of the frame";
  world.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"reloaded 1", "selected p1"}));

  trace.clear();
  simple->startDataIndex = 3;
  simple->In_EnhancedScrollerSimple_ReloadData();
  simple->In_EnhancedScrollerSimple_ReloadData();
  world.Step();
  // Item 3 begins at 600, but content of 1000 less the height of 500 ends scrolling at 500. Each
  // of the two reloads queues its own selection, so the item is selected twice.
  EXPECT_FLOAT_EQ(scroller->scrollPosition(), 500) << "as far as the content allows";
  EXPECT_EQ(trace, (std::vector<std::string>{"reloaded 3", "reloaded 3", "selected p3", "selected p3"}));

  trace.clear();
  simple->startDataIndex = 7;
  simple->In_EnhancedScrollerSimple_ReloadData();
  world.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"reloaded 7"})) << "no item there to select";
}

TEST_F(SimpleTest, ContainersAreHandedOverAndAMissingOneEmptiesTheList) {
  auto* handOver = list->AddComponent<EnhancedScrollerNewList>();
  world.log().Clear();
  // With neither reference set, the missing target is reported. Once that is set, the missing
  // container is reported instead, and the list keeps its five entries.
  handOver->In_EnhancedScrollerSetNewList_Set();
  EXPECT_TRUE(Logged(world, "enhancedScrollerNewList Null : "));
  handOver->enhancedScrollerNewList = engine::InterfaceRef<IEnhancedScrollerNewList>(simple);
  world.log().Clear();
  handOver->In_EnhancedScrollerSetNewList_Set();
  EXPECT_TRUE(Logged(world, "scrollDataContainer Null : "));
  EXPECT_EQ(simple->smallList().size(), 5u) << "nothing handed over";
  handOver->SetScrollDataContainer(Pictures(2));
  handOver->In_EnhancedScrollerSetNewList_Set();
  EXPECT_EQ(simple->smallList().size(), 2u);
  EXPECT_EQ(scroller->numberOfCells(), 0) << "shown after the next reload";

  world.log().Clear();
  simple->NewList(nullptr);
  EXPECT_TRUE(simple->smallList().empty());
  int lines = 0;
  // The comparison adds 1 for each matching line, so this checks that the message came exactly
  // once, which Logged cannot tell.
  for (const auto& l : world.log().lines()) lines += l.text.find("scrollDataContainerSO Null ") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// ---- list items

class ListItemsTest : public ScrollListsTest {
 protected:
  void SetUp() override {
    ScrollListsTest::SetUp();
    auto cur = std::make_unique<IntSaveAndLoadSO>();
    cur->keyPrefab = "CurrentLevel";
    curLevel = static_cast<IntSaveAndLoadSO*>(world.AdoptAsset(std::move(cur), "Values/Cur.json"));
    replay = static_cast<ZK_GameEvent::GameEventSO*>(
        world.AdoptAsset(std::make_unique<ZK_GameEvent::GameEventSO>(), "Events/Replay.json"));
    // The event holds the same record, so the action set on it after subscribing is the one that
    // runs. It collects the LevelItem carried in each payload.
    replay->Subscribe(replayRecord);
    replayRecord->action = [this](const engine::Payload& d) { replays.push_back(d.As<LevelItem>()); };
    engine::GameObject* popups = world.CreateGameObject("Popups", nullptr, true);
    popupStack = popups->AddComponent<ZK_Popup::ZKPopupContainer>();
  }
  LevelItem* MakeLevelItem(int cellIndex) {
    engine::GameObject* go = world.CreateGameObject("Level", list->transform(), true);
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Button>();
    auto* item = go->AddComponent<LevelItem>();
    item->_curLevelIndex = engine::Ref<IntSaveAndLoadSO>(curLevel);
    item->_onReplayLevelEvent = engine::Ref<ZK_GameEvent::GameEventSO>(replay);
    item->_infoText = engine::Ref<engine::Text>(
        world.CreateGameObject("Caption", go->transform(), true)->AddComponent<engine::Text>());
    // Set before Setup, which writes the caption from it: cell 0 reads "Level 1". The picture name
    // in the payload plays no part.
    item->cellIndex = cellIndex;
    item->Setup(engine::Payload::Copy(SpriteData{"ignored", {}}));
    return item;
  }
  IntSaveAndLoadSO* curLevel = nullptr;
  ZK_GameEvent::GameEventSO* replay = nullptr;
  ZK_GameEvent::GameEventDataPtr replayRecord = ZK_GameEvent::NewGameEventData();
  ZK_Popup::ZKPopupContainer* popupStack = nullptr;
  std::vector<LevelItem*> replays;
};

TEST_F(ListItemsTest, LevelItemsCountFromOneAndATapPlaysThatLevelOnce) {
  std::vector<LevelItem*> items;
  for (int i = 0; i < 5; ++i) items.push_back(MakeLevelItem(i));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(items[static_cast<size_t>(i)]->_infoText->text(), "Level " + std::to_string(i + 1));

  ZK_Popup::ZKPopup* levelSelect = Template<ZK_Popup::ZKPopup>("LevelSelect");
  levelSelect->popupId = "level_select";
  popupStack->popupsPrefab.emplace_back(levelSelect);
  // Gives the container its first frame before anything is shown; it would forget popup instances
  // made earlier.
  world.Step();
  popupStack->Show("level_select");
  ASSERT_NE(popupStack->LastPopup(), nullptr);
  items[2]->GetButton()->Press();
  // The caption counts from one but the saved level from zero: this item reads "Level 3" and saves
  // 2. The same press also closes the popup and raises the replay event.
  EXPECT_EQ(curLevel->Variable(), 2);
  EXPECT_EQ(popupStack->LastPopup(), nullptr);
  EXPECT_EQ(replays, (std::vector<LevelItem*>{items[2]})) << "the item itself goes with the replay";
  items[2]->GetButton()->Press();
  EXPECT_EQ(replays.size(), 1u) << "a second tap does nothing";

  items[2]->gameObject()->SetActive(false);
  items[2]->gameObject()->SetActive(true);
  items[2]->GetButton()->Press();
  EXPECT_EQ(replays.size(), 2u) << "shown again, it takes taps again";
}

TEST_F(ListItemsTest, AppLinkItemOpensItsAndroidLinkOnEveryTap) {
  engine::GameObject* go = world.CreateGameObject("App", list->transform(), true);
  go->AddComponent<engine::Image>();
  go->AddComponent<engine::Button>();
  auto* item = go->AddComponent<MoreGameItem>();
  AppLinkData d;
  d.IsDiplayAndroid = true;
  d.LinkAndroid = "https://play.google.com/store/apps/details?id=com.example.app";
  d.LinkIOS = "https://apps.apple.com/app/id1";
  item->Setup(engine::Payload::Copy(d));
  // Both links are filled in, so opening the iOS one would show. Unlike a level item, this one is
  // not spent by its first tap.
  item->GetButton()->Press();
  item->GetButton()->Press();
  // The cast gives null both when there is no opener and when it is of another kind, so the check
  // below covers both.
  auto* urls = dynamic_cast<engine::RecordingUrlOpener*>(world.TryGet<engine::UrlOpener>());
  ASSERT_NE(urls, nullptr);
  EXPECT_EQ(urls->opened(), (std::vector<std::string>{d.LinkAndroid, d.LinkAndroid}));
}

}  // namespace
