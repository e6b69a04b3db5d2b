/*
 * Plays the stages of every listed level in a headless game and reports, as lines of text, what is
 * cut off or covered. For each stage the visible props, texts, answers and controls are measured
 * as rectangles in screen pixels, then judged against the area left by the safe area and the
 * banner, and against each other. World objects reach pixels through the camera, while UI objects
 * use their world corners directly. Levels are started through stored values and the game manager,
 * so each stage has to be given time to bring up its answers before it is measured.
 */
#include "tests/app/StageFit.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "app/PlayerScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FontFinder.h"
#include "engine/render/RendererText.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Text.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Levels/LevelsContainerSO.h"
#include "game/GameQueries.h"
#include "game/Manager/GameManager.h"
#include "tests/support/HeadlessGame.h"

namespace stagefit {

namespace {

// A pixel of slack: edges that meet do not overlap, and rounding is not a cut.
constexpr float kSlack = 1.0f;
// How long a stage may take to bring its answers up; stages that work in the scene
// itself show none and are measured after this.
constexpr double kAnswersDue = 8.0;
// The answers' pop-in, after they appear.
constexpr double kSettle = 0.9;

// The order counts: Judge compares these values to decide which item of a pair is named first.
enum class Group { Prop, Answer, Question, Control };

const char* GroupName(Group g) {
  switch (g) {
    case Group::Prop:
      return "prop";
    case Group::Answer:
      return "answer";
    case Group::Question:
      return "question";
    case Group::Control:
      return "control";
  }
  return "?";
}

struct Item {
  std::string name;
  Group group;
  engine::Rect px;  // screen pixels, y up
};

// Starts inside out, with the minimum at plus infinity and the maximum at minus infinity, so the
// first point added sets all four sides.
struct Box {
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  void Add(float x, float y) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  engine::Rect rect() const { return {minX, minY, maxX - minX, maxY - minY}; }
};

// Both sides must exceed the slack: a strip of 300 x 0.5 pixels does not count as showing.
bool Shows(const engine::Rect& r) { return r.width > kSlack && r.height > kSlack; }

// Climbs the parents and stops below the root, so the level's own name is left out:
// "Stage1/FarRight".
std::string Path(const engine::GameObject* go, const engine::GameObject* root) {
  std::string path = go->name();
  for (const engine::Transform* t = go->transform()->parent(); t && t->gameObject() != root; t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

// Visits a parent before its children. An inactive object ends the walk there, so nothing beneath
// it is visited.
void Walk(engine::GameObject* go, const std::function<void(engine::GameObject*)>& visit) {
  if (!go->activeInHierarchy()) return;
  visit(go);
  for (int i = 0; i < go->ChildCount(); ++i) Walk(go->ChildObject(i), visit);
}

// Takes the smallest upright box around the four corners, so a rotated element counts with its
// full extent. The object must have a RectTransform.
engine::Rect UiRect(const engine::GameObject* go) {
  engine::Vector3 c[4];
  static_cast<const engine::RectTransform*>(go->transform())->GetWorldCorners(c);
  Box b;
  for (const auto& p : c) b.Add(p.x, p.y);
  return b.rect();
}

// All four corners are projected, not just two opposite ones, because a rotated or mirrored object
// may have its extremes at any of them.
engine::Rect WorldRect(const engine::Camera& cam, const engine::Transform& t, const engine::Rect& local) {
  Box b;
  for (float x : {local.x, local.x + local.width})
    for (float y : {local.y, local.y + local.height}) {
      const engine::Vector3 s = cam.WorldToScreenPoint(t.TransformPoint({x, y, 0}));
      b.Add(s.x, s.y);
    }
  return b.rect();
}

// The glyphs' own box: a short question in a wide line covers only its middle.
engine::Rect TextRect(engine::RendererText* fonts, const engine::Text& text) {
  const engine::Rect whole = UiRect(text.gameObject());
  const engine::Rect r = static_cast<const engine::RectTransform*>(text.gameObject()->transform())->rect();
  // Without a font, or with a rectangle of no size, the whole line is used; this also keeps the
  // division below away from zero.
  if (!fonts || !(r.height > 0) || !Shows(whole)) return whole;
  const float perUnit = whole.height / r.height;
  engine::RendererText::Label laid = fonts->Layout(text.Runs(), text.alignment(), {whole.width, whole.height}, perUnit);
  // Nothing drawn gives an empty rectangle, which Measure later drops.
  if (!laid.picture) return {};
  const engine::Rect glyphs{whole.x + laid.offset.x, whole.y + laid.offset.y, static_cast<float>(laid.picture->w),
                            static_cast<float>(laid.picture->h)};
  // The picture is needed only for its size and is freed here, after width and height have been
  // copied.
  SDL_FreeSurface(laid.picture);
  return glyphs;
}

// What a stage puts on screen, once its answers are up.
std::vector<Item> Measure(engine::World& world, LevelComponent& level, engine::RendererText* fonts) {
  std::vector<Item> items;
  // May be null; props are then left out, while UI items are still measured.
  const engine::Camera* cam = engine::Camera::main(world);
  Walk(level.gameObject(), [&](engine::GameObject* go) {
    const std::string name = Path(go, level.gameObject());
    auto* sprite = go->GetComponent<engine::SpriteRenderer>();
    // A sprite that is disabled, has no picture or is fully transparent cannot cover anything and
    // is passed over.
    if (cam && sprite && sprite->enabled() && sprite->sprite() && sprite->color().a > 0)
      items.push_back({name, Group::Prop, WorldRect(*cam, *go->transform(), sprite->localBounds())});
    auto* skeleton = go->GetComponent<engine::SkeletonAnimation>();
    if (cam && skeleton && skeleton->enabled() && skeleton->skeletonData()) {
      const engine::SkeletonData& d = *skeleton->skeletonData();
      // The skeleton data holds unscaled bounds, so the component's own scale is applied before
      // the object's transform.
      const float s = skeleton->scale;
      items.push_back(
          {name, Group::Prop, WorldRect(*cam, *go->transform(), {d.x * s, d.y * s, d.width * s, d.height * s})});
    }
    auto* text = go->GetComponent<engine::Text>();
    if (text && text->enabled() && !text->PlainText().empty())
      items.push_back({name, Group::Question, TextRect(fonts, *text)});
  });
  int answer = 0;
  for (const game::ShownAnswer& a : game::ShownAnswers(world))
    items.push_back({"answer " + std::to_string(++answer), Group::Answer, UiRect(a.button)});
  // The game screen's own controls; the optional ones only while they show.
  for (const char* path :
       {"Canvas/SafeArea/Progress/StartLevel", "Canvas/SafeArea/Progress/NextLevel", "Canvas/SafeArea/Progress/Finish",
        "Canvas/SafeArea/StageHelpers/HintButton", "Canvas/SafeArea/StageHelpers/SkipButton",
        "MoreGamesAndLevels(Clone)/SafeArea/LevelsButton"}) {
    engine::GameObject* go = world.FindByPath(path);
    if (!go || !go->activeInHierarchy()) continue;
    auto* label = go->GetComponent<engine::Text>();
    items.push_back({go->name(), Group::Control, label ? TextRect(fonts, *label) : UiRect(go)});
  }
  if (engine::GameObject* row = world.FindByPath("Canvas/SafeArea/Progress/Items"))
    for (int i = 0; i < row->ChildCount(); ++i)
      if (row->ChildObject(i)->activeInHierarchy())
        items.push_back({"progress item " + std::to_string(i + 1), Group::Control, UiRect(row->ChildObject(i))});
  // Comes last so that it covers every kind of item, including texts that drew no glyphs.
  items.erase(std::remove_if(items.begin(), items.end(), [](const Item& i) { return !Shows(i.px); }), items.end());
  return items;
}

std::string Px(float v) {
  std::ostringstream s;
  s << std::lround(v);
  return s.str();
}

// Adds a line to out for each item that leaves the area and for each pair that overlaps. An item
// cut at several edges gets one line naming them all.
void Judge(const std::vector<Item>& items, const engine::Rect& area, const std::string& where,
           std::vector<std::string>& out) {
  for (const Item& i : items) {
    std::string cut;
    if (i.px.x < area.x - kSlack) cut += " left";
    // With an area from 0 to 1080, an item at x 1000 that is 90 wide ends at 1090, past 1080 + 1,
    // and is cut at the right. One ending at 1081 still passes.
    if (i.px.x + i.px.width > area.x + area.width + kSlack) cut += " right";
    if (i.px.y < area.y - kSlack) cut += " bottom";
    if (i.px.y + i.px.height > area.y + area.height + kSlack) cut += " top";
    if (!cut.empty())
      out.push_back(where + GroupName(i.group) + " \"" + i.name + "\" is cut at the" + cut + " edge (" + Px(i.px.x) +
                    "," + Px(i.px.y) + " " + Px(i.px.width) + "x" + Px(i.px.height) + " px, shown " + Px(area.x) + "," +
                    Px(area.y) + " " + Px(area.width) + "x" + Px(area.height) + ")");
  }
  // Starting b after a meets each pair once and never compares an item with itself.
  for (size_t a = 0; a < items.size(); ++a)
    for (size_t b = a + 1; b < items.size(); ++b) {
      // Named in a fixed order of kinds: "prop ... overlaps question ...".
      const bool swap = items[b].group < items[a].group;
      const Item &i = swap ? items[b] : items[a], &j = swap ? items[a] : items[b];
      // Props may stand in front of each other; a question's words may sit in its line.
      if (i.group == j.group && (i.group == Group::Prop || i.group == Group::Question)) continue;
      // The overlap runs from the larger start to the smaller end: 100 to 300 against 250 to 400
      // gives 300 - 250 = 50. Items that lie apart give a negative number, so both w and h must
      // exceed the slack.
      const float w = std::min(i.px.x + i.px.width, j.px.x + j.px.width) - std::max(i.px.x, j.px.x);
      const float h = std::min(i.px.y + i.px.height, j.px.y + j.px.height) - std::max(i.px.y, j.px.y);
      if (w > kSlack && h > kSlack)
        out.push_back(where + GroupName(i.group) + " \"" + i.name + "\" overlaps " + GroupName(j.group) + " \"" +
                      j.name + "\" by " + Px(w) + "x" + Px(h) + " px");
    }
}

// The part of the screen the player sees the stage in: the safe area, above the banner.
engine::Rect ShownArea(engine::World& world) {
  engine::Rect area = engine::Screen::Of(world).safeArea();
  engine::GameObject* strip = world.FindByPath("AdBanner/Strip");
  if (strip && strip->activeInHierarchy()) {
    const engine::Rect banner = UiRect(strip);
    const float top = banner.y + banner.height;
    // Only the part of the banner above the area's lower edge is taken off. With an area at y 40
    // of height 2000 and a banner top at 192, the area becomes y 192 and height 1848, so its top
    // edge stays at 2040.
    if (top > area.y) {
      area.height -= top - area.y;
      area.y = top;
    }
  }
  return area;
}

}  // namespace

// Returns the faults found. An empty list also comes back when the run could not be set up, so
// callers must look at error first.
std::vector<std::string> CheckEveryStage(const std::string& contentDir, const Shape& shape,
                                         const std::filesystem::path& dataDir, std::string& error) {
  std::vector<std::string> out;
  auto host = StartHeadlessGame(
      {"--headless", "--content", contentDir, "--data", dataDir.string(), "--fresh-data", "--scene", "Scenes/Home.json",
       "--screen", shape.screen, "--dpi", shape.dpi, "--safe-area", shape.safeArea},
      error);
  if (!host) return out;
  engine::World& world = host->world();
  world.log().SetEcho(false);
  world.AdvanceSeconds(1);
  app::PlayerScript play;
  std::ostringstream err;
  // Parse reports through error and Run through err, so the two are joined below to cover either
  // failure.
  if (!play.Parse("fit.play", "tap Canvas/Home/PlayButton\nwait 0.5\n", error) || play.Run(*host, err) != 0) {
    error += err.str();
    return out;
  }
  auto managers = world.FindObjectsOfType<GameManager>();
  if (managers.empty() || !managers.front()->_levelsContainerSO) {
    error = "the game screen has no game manager with a level list";
    return out;
  }
  GameManager& manager = *managers.front();
  const int levels = manager._levelsContainerSO->LevelsLength();
  // Every level won once: the level-select button joins the screen, its tightest layout.
  if (!game::SetValueAsset(world, "Values/LastLevelIndex.json", std::to_string(levels), error)) return out;
  engine::RendererText fonts(engine::FontFinder::Find());
  // Null tells TextRect to fall back to whole lines when no font was found.
  engine::RendererText* measure = fonts.hasFont() ? &fonts : nullptr;
  const std::string on = std::string(" on ") + shape.screen + ": ";
  for (int index = 0; index < levels; ++index) {
    // The index must be stored before OnPlay, which is what starts the level.
    if (!game::SetValueAsset(world, "Values/CurLevelIndex.json", std::to_string(index), error)) return out;
    manager.OnPlay();
    world.AdvanceSeconds(0.1);
    LevelComponent* level = manager.CurrentLevel();
    // A level that does not start is reported as a fault of its own, and the check goes on with
    // the next one.
    if (!level) {
      out.push_back("level " + std::to_string(index + 1) + on + "did not start");
      continue;
    }
    for (int stage = 0; stage < level->TotalStage(); ++stage) {
      // Ends as soon as an answer shows, or after 8 seconds of world time for stages that show
      // none. It relies on the previous stage's buttons having been hidden, as they would
      // otherwise end the wait at once.
      for (double t = 0; t < kAnswersDue && game::ShownAnswers(world).empty(); t += world.time().deltaTime)
        world.Step();
      world.AdvanceSeconds(kSettle);
      std::string name = level->gameObject()->name();
      // Instances carry a "(Clone)" suffix; cutting from there makes "Crowded(Clone)" read
      // "Crowded" in the report.
      if (const auto clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
      const std::string where = name + " stage " + std::to_string(stage + 1) + on;
      Judge(Measure(world, *level, measure), ShownArea(world), where, out);
      // On to the next stage whatever its kind, with a clean answer row.
      for (auto* b : world.FindObjectsOfType<ButtonAnswer>()) b->gameObject()->SetActive(false);
      // The last stage is not advanced; the next level is started from the outer loop instead.
      if (stage + 1 < level->TotalStage()) level->_Inspector_NextStage();
    }
  }
  return out;
}

}  // namespace stagefit
