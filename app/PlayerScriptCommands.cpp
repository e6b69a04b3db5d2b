/*
 * Holds the table of script commands and the functions behind its rows. The parser finds a row
 * with FindScriptCommand and checks the words with CheckScriptArg, so when a row runs, its numbers
 * are known to be readable and in range, and ScriptNumber converts them without another check.
 * Actions queue pointer or key input and step the world, so the game sees them as a player's
 * input; expectations compare state and fill `failure` when it differs. Taps and the back key also
 * leave a sound mark in the world, which `expect sounds` reads later.
 */
#include "app/PlayerScriptCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <limits>

#include "app/Boot.h"
#include "app/PlayerScript.h"
#include "app/Screenshot.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/content/ContentWatcher.h"
#include "engine/core/RectTransform.h"
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"
#include "engine/device/RecordingUrlOpener.h"
#include "engine/device/UrlOpener.h"
#include "engine/input/Input.h"
#include "engine/json/FloatText.h"
#include "engine/render/Camera.h"
#include "engine/services/AdMediationSimulator.h"
#include "engine/services/OutboxAnalytics.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EnhancedScroller.h"
#include "engine/ui/EnhancedScrollerCellView.h"
#include "engine/ui/Text.h"
#include "game/GameQueries.h"

namespace app {

namespace {

using Args = std::vector<std::string>;

// The number has to use up the whole text: `3s` stops at the s and is refused. Infinity and NaN
// are refused as well, so the range checks in CheckScriptArg deal with ordinary numbers.
bool ToNumber(const std::string& s, double& out) {
  auto r = engine::text::ReadFloat(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// from_chars reports a number too large for an int as an error, so 2147483648 is refused and not
// wrapped. `1.5` stops at the point and `+5` does not start as a number, so both are refused.
bool IsWholeInt(const std::string& s) {
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

engine::GameObject* Find(engine::World& world, const std::string& path, std::string& failure) {
  engine::GameObject* go = world.FindByPath(path);
  if (!go) failure = "no object at \"" + path + "\"";
  return go;
}

// The screen pixel at a world point: an overlay canvas's world units are screen pixels,
// a camera or world-space canvas and scene objects go through their camera.
bool ScreenPoint(engine::World& world, engine::GameObject* go, engine::Vector3 at, engine::Vector2& out) {
  const engine::Canvas* canvas = engine::Canvas::Enclosing(go);
  // The root canvas decides, so an object in a nested canvas is placed by the mode of the
  // outermost one.
  if (canvas && canvas->rootCanvas()->isOverlay()) {
    out = {at.x, at.y};
    return true;
  }
  // Objects outside a canvas go through the main camera. With no camera there is no pixel to name,
  // and `out` is left as it was.
  engine::Camera* cam = canvas ? canvas->rootCanvas()->viewCamera() : engine::Camera::main(world);
  if (!cam) return false;
  const engine::Vector3 p = cam->WorldToScreenPoint(at);
  out = {p.x, p.y};
  return true;
}

// The screen pixel at the centre of an object (of its rectangle, for UI).
bool ScreenCentre(engine::World& world, engine::GameObject* go, engine::Vector2& out) {
  engine::Vector3 at = go->transform()->position();
  if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) {
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre wherever the pivot
    // is: (100, 200) and (300, 260) give (200, 230). The transform's position alone could lie at
    // an edge.
    at = {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, (c[0].z + c[2].z) / 2};
  }
  return ScreenPoint(world, go, at, out);
}

// Where the sounds of the last tap (or back key) begin among those the headless backend
// recorded.
struct SoundsMark {
  // Zero until the first tap or back key in this world, so `expect sounds` then counts from the
  // first sound.
  std::uint64_t at = 0;
};

// With another audio backend no mark is set; ExpectSounds refuses to run there, so none is missed.
void MarkSounds(engine::World& world) {
  if (auto* audio = dynamic_cast<engine::HeadlessAudioBackend*>(&engine::AudioBackend::Of(world)))
    world.Statics<SoundsMark>().at = audio->recorded();
}

// Taps take two frames: down, then up.
void Tap(engine::World& world, engine::Vector2 at) {
  // The mark comes before the press, so that sounds started by the press count as well as those
  // started by the release.
  MarkSounds(world);
  auto& input = engine::Input::Of(world);
  input.QueuePointerMove(at);
  input.QueuePointerDown(at);
  // This frame lets the game see the pointer held down before the release is queued.
  world.Step();
  input.QueuePointerUp(at);
  world.Step();
}

// The tap goes to a screen position, not to the object itself, so something lying over the object
// can receive it instead. True means that the tap was made, not that the object reacted; a script
// checks that with an expectation.
bool TapObject(engine::World& world, const std::string& path, std::string& failure) {
  engine::GameObject* go = Find(world, path, failure);
  if (!go) return false;
  if (!go->activeInHierarchy()) {
    failure = "\"" + path + "\" is not shown";
    return false;
  }
  engine::Vector2 at;
  if (!ScreenCentre(world, go, at)) {
    failure = "no camera to find \"" + path + "\" on screen";
    return false;
  }
  Tap(world, at);
  return true;
}

// The innermost shown list item under `path` whose cell index is n - 1 (a grid's items
// sit inside its rows, which have cell indices of their own).
engine::GameObject* ShownItem(engine::GameObject* go, int cellIndex, int depth, int& bestDepth) {
  // An inactive object ends the search of its whole branch, so pooled or hidden cells below it are
  // not found.
  if (!go->activeInHierarchy()) return nullptr;
  engine::GameObject* best = nullptr;
  auto* v = go->GetComponent<engine::EnhancedScrollerCellView>();
  // `bestDepth` is shared by the whole recursion, and a match has to be deeper than the best so
  // far. If a grid row with index 0 sits at depth 3 and its cell with index 0 at depth 4, the cell
  // replaces the row. Callers start it at -1 so that depth 0 can match; at equal depth the first
  // child in order stays.
  if (v && v->cellIndex == cellIndex && depth > bestDepth) {
    best = go;
    bestDepth = depth;
  }
  for (engine::Transform* t : go->transform()->children())
    if (engine::GameObject* inner = ShownItem(t->gameObject(), cellIndex, depth + 1, bestDepth)) best = inner;
  return best;
}

// The visible rectangle of the scrolling list an object sits in (the scroller's own
// rectangle, which clips it), in screen pixels; false when it sits in none.
bool ListViewport(engine::GameObject* go, engine::Rect& out) {
  // The climb starts at the parent, so a scroller is not taken for an item of itself. With nested
  // scrollers the nearest one counts.
  for (engine::Transform* t = go->transform()->parent(); t; t = t->parent()) {
    if (!t->gameObject()->GetComponent<engine::EnhancedScroller>()) continue;
    auto* rt = dynamic_cast<engine::RectTransform*>(t);
    if (!rt) return false;
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    out = {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    return true;
  }
  return false;
}

// Drags the list under the pointer from `from` by `by` as a finger does: pressed, moved
// over a few frames, held still (so it does not fling on), lifted, and left to settle.
void DragList(engine::World& world, engine::Vector2 from, engine::Vector2 by) {
  auto& input = engine::Input::Of(world);
  input.QueuePointerMove(from);
  input.QueuePointerDown(from);
  world.Step();
  constexpr int kMoves = 12;
  for (int i = 1; i <= kMoves; ++i) {
    // `f` runs from 1/12 to 1, so the last move lands exactly at the end of the drag: a `by` of
    // 120 pixels is 10 pixels a frame.
    const float f = static_cast<float>(i) / kMoves;
    input.QueuePointerMove({from.x + by.x * f, from.y + by.y * f});
    world.Step();
  }
  for (int i = 0; i < 6; ++i) world.Step();
  input.QueuePointerUp({from.x + by.x, from.y + by.y});
  world.Step();
  for (int i = 0; i < 30; ++i) world.Step();
}

// An item the list clips is scrolled into view first: its centre is where it is tapped.
bool ScrollIntoView(engine::World& world, const std::function<engine::GameObject*()>& find, engine::Vector2& at,
                    std::string& failure) {
  // Four drags at most. The fifth look, with `attempt` at 4, can still succeed but does not drag
  // again.
  constexpr int kTries = 4;
  for (int attempt = 0;; ++attempt) {
    // The item is looked up afresh after a drag, because the scroller may have given the earlier
    // cell object to another index or hidden it.
    engine::GameObject* item = find();
    if (!item) {
      failure = "shown no more after scrolling";
      return false;
    }
    if (!ScreenCentre(world, item, at)) {
      failure = "no camera to find it on screen";
      return false;
    }
    engine::Rect view;
    // An item in no scrolling list is not clipped by one, so it needs no drag.
    if (!ListViewport(item, view) || view.Contains(at)) return true;
    if (attempt == kTries) {
      failure = "cannot be scrolled into view";
      return false;
    }
    // Drag from the middle of the list so the item's centre comes to the middle.
    const engine::Vector2 middle = view.center();
    // With the list's middle at y 500 and the item at y 200, the drag goes 300 up and carries the
    // item along. Near the ends of a list the content may stop short of the middle, which is why
    // the loop tests whether the item is in view and not whether it is centred.
    DragList(world, middle, {middle.x - at.x, middle.y - at.y});
  }
}

bool TapItem(engine::World& world, const Args& a, std::string& failure) {
  engine::GameObject* list = Find(world, a[0], failure);
  if (!list) return false;
  // The cast fits, since the Count check lets through at most 1e9.
  const int n = static_cast<int>(ScriptNumber(a[1]));
  int depth = -1;
  // Scripts count from 1 and cells from 0, so item 1 is cell index 0. A 0 passes the Count check
  // and is turned down here as an item that is not shown.
  engine::GameObject* item = n >= 1 ? ShownItem(list, n - 1, 0, depth) : nullptr;
  if (!item) {
    failure = "no list item " + a[1] + " shown under \"" + a[0] + "\"";
    return false;
  }
  engine::Vector2 at;
  std::string why;
  // The list is found by its path again too, so one that was removed or rebuilt during a drag does
  // not leave an old pointer in use. `d` starts at -1 for a new search because ShownItem writes
  // the depth it found into it.
  auto find = [&]() -> engine::GameObject* {
    int d = -1;
    engine::GameObject* l = world.FindByPath(a[0]);
    return l ? ShownItem(l, n - 1, 0, d) : nullptr;
  };
  if (!ScrollIntoView(world, find, at, why)) {
    failure = "list item " + a[1] + " of \"" + a[0] + "\" " + why;
    return false;
  }
  // The sound mark is set inside Tap, after the scrolling, so sounds made by the drags are not
  // counted by `expect sounds`.
  Tap(world, at);
  return true;
}

// Runs frames until `reached` holds, for at most the seconds of argument `limitArg` (10
// when not given); false once they have run out.
template <class Reached>
bool RunFramesUntil(engine::World& world, const Args& a, std::size_t limitArg, Reached reached) {
  // The limit is in game seconds on the world's clock. The condition is tested before the time: if
  // it already holds, no frame runs, and a limit of 0 still gives it one test. It is tested again
  // after the last frame, so a state reached just as time runs out counts.
  const double limit = a.size() > limitArg ? ScriptNumber(a[limitArg]) : 10;
  const double end = world.clock().Now() + limit;
  while (!reached()) {
    if (world.clock().Now() >= end) return false;
    world.Step();
  }
  return true;
}

// The 10 here has to stay the same as the default in RunFramesUntil, or the message would name a
// wrong limit.
std::string Within(const Args& a, std::size_t limitArg) {
  return " within " + (a.size() > limitArg ? a[limitArg] : std::string("10")) + " s";
}

bool WaitUntilPopup(engine::World& world, const Args& a, std::string& failure) {
  if (RunFramesUntil(world, a, 1, [&] { return game::PopupOnTop(world) == a[0]; })) return true;
  // The popup is asked for again here, so the message names the one on top when the time ran out.
  failure = "expected popup \"" + a[0] + "\"" + Within(a, 1) + ", found \"" + game::PopupOnTop(world) + "\"";
  return false;
}

bool WaitUntilActive(engine::World& world, const Args& a, std::string& failure) {
  const auto active = [&] {
    // The path is looked up in each test, since the object may not exist yet or may be replaced
    // while frames run. A missing object counts as not active; Find would end the command at once.
    engine::GameObject* go = world.FindByPath(a[0]);
    return go && go->activeInHierarchy();
  };
  if (RunFramesUntil(world, a, 1, active)) return true;
  failure = "expected \"" + a[0] + "\" active" + Within(a, 1) +
            (world.FindByPath(a[0]) ? ", it is not" : ", there is no such object");
  return false;
}

bool WaitUntilAnswers(engine::World& world, const Args& a, std::string& failure) {
  // SceneAnswers is not asked here, so a stage whose answers are things in the scene does not end
  // this wait.
  if (RunFramesUntil(world, a, 0, [&] { return !game::ShownAnswers(world).empty(); })) return true;
  failure = "expected answers shown" + Within(a, 0) + ", none are";
  return false;
}

// A drag as a finger makes it: pressed, moved a frame at a time, released at the end.
void Drag(engine::World& world, engine::Vector2 from, engine::Vector2 to) {
  auto& input = engine::Input::Of(world);
  constexpr int kMoves = 8;
  input.QueueDrag(from, to, kMoves);
  // Ten frames at most: the press, eight moves and the release. The loop ends sooner if the queue
  // empties, and the bound keeps a queue that does not empty from holding the script here.
  for (int i = 0; i <= kMoves + 1 && input.queuedCount() > 0; ++i) world.Step();
  // One more frame lets the game act on the release before the next command looks at it. No sound
  // mark is set in a drag, so `expect sounds` goes on counting from the tap before it.
  world.Step();
}

bool DragObject(engine::World& world, const Args& a, std::string& failure) {
  engine::GameObject* from = Find(world, a[0], failure);
  // The second lookup waits for the first, so the failure names the first path that is missing.
  engine::GameObject* to = from ? Find(world, a[1], failure) : nullptr;
  if (!to) return false;
  engine::Vector2 p, q;
  // The target need not be active, since its position is enough to drag to; the dragged object has
  // to be shown.
  if (!from->activeInHierarchy() || !ScreenCentre(world, from, p) || !ScreenCentre(world, to, q)) {
    failure = "\"" + a[0] + "\" is not shown";
    return false;
  }
  Drag(world, p, q);
  return true;
}

// With no answer button shown, the things in the scene that take an answer: tapped, or
// dragged where their answer is given.
bool GiveSceneAnswer(engine::World& world, const std::string& which, std::string& failure) {
  // `pick` points into this vector, so the vector has to live until the answer has been given.
  const std::vector<game::SceneAnswer> scene = game::SceneAnswers(world);
  const game::SceneAnswer* pick = nullptr;
  if (which == "right" || which == "wrong") {
    for (const auto& a : scene)
      if (a.correct == (which == "right")) {
        pick = &a;
        break;
      }
  } else if (const double n = ScriptNumber(which); n <= static_cast<double>(scene.size())) {
    // The Answer check lets through whole numbers from 1, so taking one off cannot go below the
    // first element. With two answers, 2 picks index 1, while 3 fails the size test and leaves
    // `pick` null.
    pick = &scene[static_cast<size_t>(n) - 1];
  }
  if (!pick) {
    failure = "expected a shown " + which + " answer, found no answer button shown and " +
              std::to_string(scene.size()) + " answers in the scene";
    return false;
  }
  engine::Vector2 at, to;
  ScreenCentre(world, pick->press, at);
  if (!pick->drag) {
    Tap(world, at);
    return true;
  }
  // The release point is a world position, so it is turned into a pixel through the canvas or
  // camera of the object that is pressed.
  ScreenPoint(world, pick->press, pick->release, to);
  Drag(world, at, to);
  return true;
}

// Shared by `answer` and `where answer`, so both mean the same button. `right` and `wrong` take
// the first match in the order ShownAnswers gives; a number counts in that same order from 1.
engine::GameObject* PickAnswer(engine::World& world, const std::string& which, std::string& failure) {
  const std::vector<game::ShownAnswer> shown = game::ShownAnswers(world);
  engine::GameObject* pick = nullptr;
  if (which == "right" || which == "wrong") {
    for (const auto& a : shown)
      if (a.correct == (which == "right")) {
        pick = a.button;
        break;
      }
  } else if (const double n = ScriptNumber(which); n <= static_cast<double>(shown.size())) {
    pick = shown[static_cast<size_t>(n) - 1].button;
  }
  if (!pick) failure = "expected a shown " + which + " answer, found " + std::to_string(shown.size()) + " shown";
  return pick;
}

bool TapAnswer(engine::World& world, const std::string& which, std::string& failure) {
  // Buttons come first: the scene is tried just when no button is shown, not when the button asked
  // for is missing among those shown.
  if (game::ShownAnswers(world).empty()) return GiveSceneAnswer(world, which, failure);
  engine::GameObject* pick = PickAnswer(world, which, failure);
  if (!pick) return false;
  engine::Vector2 at;
  ScreenCentre(world, pick, at);
  Tap(world, at);
  return true;
}

// The hint hand shows over the named shown answer, and over no other shown answer.
bool ExpectHint(engine::World& world, const std::string& which, std::string& failure) {
  const std::vector<game::ShownAnswer> shown = game::ShownAnswers(world);
  // Gathers the positions of the hinted answers, counted from 1 as scripts do, for the failure
  // message.
  std::string hinted;
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i].hinted) hinted += (hinted.empty() ? "" : ", ") + std::to_string(i + 1);
  bool ok = false;
  for (size_t i = 0; i < shown.size(); ++i) {
    const bool named = which == "right" || which == "wrong" ? shown[i].correct == (which == "right")
                                                            : ScriptNumber(which) == static_cast<double>(i + 1);
    // A hint on an answer not named settles the matter. The break is needed, or a later named and
    // hinted answer would set `ok` again. With answers 1 and 2 hinted and `expect hint 2`, the
    // loop ends at the first with `ok` false.
    if (shown[i].hinted && !named) {
      ok = false;
      break;
    }
    // When several answers are right, a hint on one of them is enough for `right`; with no hint at
    // all `ok` stays false.
    ok = ok || (named && shown[i].hinted);
  }
  if (ok) return true;
  failure = "expected the hint on the " + which + " answer, found it on " +
            (hinted.empty() ? std::string("none") : "answer " + hinted) + " of " + std::to_string(shown.size()) +
            " shown";
  return false;
}

// "where X Y": where a tap on `go` lands, as a fraction of the screen (origin bottom
// left, as tap-at takes it), for a driver that taps the game from outside (the browser test).
bool PrintWhere(engine::World& world, engine::GameObject* go, const std::string& what, std::string& failure) {
  engine::Vector2 at;
  if (!go->activeInHierarchy() || !ScreenCentre(world, go, at)) {
    failure = "\"" + what + "\" is not shown";
    return false;
  }
  const engine::Vector2 s = world.ScreenSize();
  // Pixel 540 on a screen 1080 wide is the fraction 0.5, which the driver can scale to its own
  // view of the game. endl flushes, so a driver reading through a pipe gets the line at once.
  std::cout << "where " << engine::text::FormatFloat(at.x / s.x) << " " << engine::text::FormatFloat(at.y / s.y)
            << std::endl;
  return true;
}

bool Background(engine::World& world, double seconds) {
  // Focus goes before the pause and comes back after the resume, so the game gets the calls of the
  // return in reverse order.
  world.SetApplicationFocus(false);
  world.SetApplicationPaused(true);
  if (auto* store = world.TryGet<engine::SettingsStore>()) store->Sync();  // as the window does
  // The time away is skipped on the clock while paused, and no frame is stepped here during it. On
  // a clock that is not virtual nothing is skipped.
  if (auto* vc = dynamic_cast<engine::VirtualClock*>(&world.clock())) vc->Skip(seconds);
  world.SetApplicationPaused(false);
  world.SetApplicationFocus(true);
  // One frame lets the game react to its return before the next command checks something.
  world.Step();
  return true;
}

// A clip is named by its content path (`Audio/btn_click.wav`) or its file name without
// the extension (`btn_click`).
bool ExpectSounds(engine::World& world, const Args& a, std::string& failure) {
  auto* audio = dynamic_cast<engine::HeadlessAudioBackend*>(&engine::AudioBackend::Of(world));
  if (!audio) {
    failure = "expect sounds needs a headless run (the window's sound is not recorded)";
    return false;
  }
  const auto& calls = audio->calls();
  const std::uint64_t since = audio->recorded() - world.Statics<SoundsMark>().at;
  // The mark counts sounds recorded in total, while `calls` may hold fewer, so the start is
  // counted back from the end. With 120 recorded, a mark of 117 and 100 held, three are new and
  // `first` is 97. The min keeps the start at 0 when more were recorded since the mark than are
  // held.
  const std::size_t first = calls.size() - static_cast<std::size_t>(std::min<std::uint64_t>(since, calls.size()));
  int found = 0;
  std::string heard;
  for (std::size_t i = first; i < calls.size(); ++i) {
    const auto& c = calls[i];
    if (c.kind != engine::HeadlessAudioBackend::Call::Kind::Play || c.clip.empty()) continue;
    // `btn_click` matches that file name in whichever folder it lies, so clips of one name in two
    // folders are added together; the full content path tells them apart.
    const bool match = c.clip == a[0] || std::filesystem::path(c.clip).stem().string() == a[0];
    found += match ? 1 : 0;
    // Clips that do not match are listed as well, so a failure shows what was played instead.
    heard += (heard.empty() ? "" : ", ") + c.clip;
  }
  if (found == static_cast<int>(ScriptNumber(a[1]))) return true;
  failure = "expected " + a[1] + " \"" + a[0] + "\" sounds since the last tap, found " + std::to_string(found) +
            " (heard: " + (heard.empty() ? std::string("nothing") : heard) + ")";
  return false;
}

bool ExpectText(engine::World& world, const Args& a, std::string& failure) {
  engine::GameObject* go = Find(world, a[0], failure);
  if (!go) return false;
  auto* label = go->GetComponent<engine::Text>();
  if (!label) {
    failure = "\"" + a[0] + "\" has no text label";
    return false;
  }
  // The comparison is exact, with case and spaces, and `""` in the script expects an empty label.
  // The object does not have to be shown for its text to be read.
  if (label->text() != a[1]) {
    failure = "expected text \"" + a[1] + "\", found \"" + label->text() + "\"";
    return false;
  }
  return true;
}

bool ExpectActive(engine::World& world, const Args& a, std::string& failure) {
  // A path that leads to no object fails even for `false`: inactive and missing are not the same
  // here.
  engine::GameObject* go = Find(world, a[0], failure);
  if (!go) return false;
  const bool want = a[1] == "true";
  if (go->activeInHierarchy() != want) {
    failure = "expected \"" + a[0] + "\" active " + a[1] + ", found " + (go->activeInHierarchy() ? "true" : "false");
    return false;
  }
  return true;
}

bool ExpectInteractable(engine::World& world, const Args& a, std::string& failure) {
  engine::GameObject* go = Find(world, a[0], failure);
  if (!go) return false;
  const engine::Button* button = go->GetComponent<engine::Button>();
  if (!button) {
    failure = "\"" + a[0] + "\" has no Button";
    return false;
  }
  const bool want = a[1] == "true";
  if (button->IsInteractable() != want) {
    // There are two possible states, so on a mismatch the one found is the opposite of the one
    // wanted.
    failure = "expected \"" + a[0] + "\" interactable " + a[1] + ", found " + (want ? "false" : "true");
    return false;
  }
  return true;
}

// The simulator's full-screen ad is on screen.
bool FullScreenAdShown(engine::World& world) {
  // The ad is recognised by its overlay object, so a missing overlay and an inactive one both mean
  // that no ad is shown.
  engine::GameObject* overlay = world.FindByPath("AdOverlay");
  return overlay && overlay->activeInHierarchy();
}

// Waits for the shown full-screen ad's close button, then taps it like a player.
bool CloseAd(engine::World& world, const Args& a, std::string& failure) {
  const double limit = a.empty() ? 10 : ScriptNumber(a[0]);
  const double end = world.clock().Now() + limit;
  while (true) {
    // Tested before the button in each round, so an ad that goes away by itself during the wait
    // fails at once and not when the time is up.
    if (!FullScreenAdShown(world)) {
      failure = "expected a full-screen ad, found none shown";
      return false;
    }
    engine::GameObject* close = world.FindByPath("AdOverlay/Close");
    // The button is looked for before the time is tested, so one that appears in the last frame is
    // still tapped.
    if (close && close->activeInHierarchy()) break;
    if (world.clock().Now() >= end) {
      failure = "expected the ad's close button within " + (a.empty() ? std::string("10") : a[0]) + " s";
      return false;
    }
    world.Step();
  }
  return TapObject(world, "AdOverlay/Close", failure);
}

// The full-screen ad on screen now, by the format name its log lines show ("INTER").
bool ExpectAd(engine::World& world, const Args& a, std::string& failure) {
  // Without the simulator the format found is `none`, so `expect ad none` passes there and a named
  // format fails.
  auto* sim = dynamic_cast<engine::AdMediationSimulator*>(world.TryGet<engine::AdMediation>());
  const std::optional<engine::AdFormat> shown = sim ? sim->showingFormat() : std::nullopt;
  const std::string found = shown ? engine::AdFormatName(*shown) : "none";
  if (found == a[0]) return true;
  failure = "expected ad " + a[0] + ", found " + found;
  return false;
}

bool ExpectEvents(ScriptHost& host, const Args& a, std::string& failure) {
  const std::string& dir = host.options().dataDir;
  const std::filesystem::path data = dir.empty() ? engine::DefaultDataFolder() : std::filesystem::path(dir);
  std::vector<engine::OutboxAnalytics::Row> rows;
  std::string why;
  // Events are counted in the file on disk, not in the running game, so rows left there by an
  // earlier run over the same folder count too. The name is passed to Read, which is why the
  // number of rows can be compared directly.
  if (!engine::OutboxAnalytics::Read(data / kEventsFile, &a[0], rows, why)) {
    failure = "expect events: " + why;
    return false;
  }
  if (rows.size() == static_cast<size_t>(ScriptNumber(a[1]))) return true;
  failure = "expected " + a[1] + " \"" + a[0] + "\" events in the outbox, found " + std::to_string(rows.size());
  // The rows go on lines of their own; PlayerScript::Run keeps these line breaks when it prints
  // the failure.
  for (const auto& r : rows) failure += "\n  " + engine::OutboxAnalytics::RowJson(r);
  return false;
}

// A row gives the name, the arguments, the help text and the function to run. A name has one or
// two words, as FindScriptCommand joins no more than two. Arguments are matched by position, so
// optional ones have to stand last.
std::vector<ScriptCommand> BuildCommands() {
  using K = ScriptArgKind;
  // Order matters where a one-word name is also the first word of a longer one: `where answer`
  // stands before `where`, because the first match wins. The other way round, `where answer 1`
  // would be taken as `where` with two arguments and be refused.
  return {
      {"wait",
       {{"S", K::Seconds}},
       "run S seconds of frames",
       [](ScriptHost& h, const Args& a, std::string&) {
         h.world().AdvanceSeconds(ScriptNumber(a[0]));
         return true;
       }},
      {"wait-until popup",
       {{"ID"}, {"S", K::Seconds, true}},
       "run frames until popup ID is on top (fails after S seconds, default 10)",
       [](ScriptHost& h, const Args& a, std::string& f) { return WaitUntilPopup(h.world(), a, f); }},
      {"wait-until active",
       {{"PATH"}, {"S", K::Seconds, true}},
       "run frames until the object at PATH is active in the hierarchy (fails after S seconds, default 10)",
       [](ScriptHost& h, const Args& a, std::string& f) { return WaitUntilActive(h.world(), a, f); }},
      {"wait-until answers",
       {{"S", K::Seconds, true}},
       "run frames until a stage shows its answers (fails after S seconds, default 10)",
       [](ScriptHost& h, const Args& a, std::string& f) { return WaitUntilAnswers(h.world(), a, f); }},
      {"tap",
       {{"PATH"}},
       "pointer down, then up, on the centre of the object at that path of names (`Canvas/Home/PlayButton`)",
       [](ScriptHost& h, const Args& a, std::string& f) { return TapObject(h.world(), a[0], f); }},
      {"tap-at",
       {{"X", K::Fraction}, {"Y", K::Fraction}},
       "the same at a normalised screen position (0..1, origin bottom left)",
       [](ScriptHost& h, const Args& a, std::string&) {
         const engine::Vector2 s = h.world().ScreenSize();
         // On a screen of 1080 by 1920, `tap-at 0.5 0.25` taps pixel (540, 480).
         Tap(h.world(), {static_cast<float>(ScriptNumber(a[0])) * s.x, static_cast<float>(ScriptNumber(a[1])) * s.y});
         return true;
       }},
      {"drag",
       {{"PATH"}, {"TO"}},
       "drag the object at PATH to the centre of the object at TO, a frame a move",
       [](ScriptHost& h, const Args& a, std::string& f) { return DragObject(h.world(), a, f); }},
      {"tap-item",
       {{"PATH"}, {"N", K::Count}},
       "tap the N-th item (1 = first) of the scrolling list at PATH, as shown now; one the list clips is first "
       "dragged into view, as a finger would",
       [](ScriptHost& h, const Args& a, std::string& f) { return TapItem(h.world(), a, f); }},
      {"answer",
       {{"N|right|wrong", K::Answer}},
       "tap the N-th shown answer button (1 = first), or a shown right (or wrong) answer; with no button shown, "
       "give it in the scene",
       [](ScriptHost& h, const Args& a, std::string& f) { return TapAnswer(h.world(), a[0], f); }},
      {"where answer",
       {{"N|right|wrong", K::Answer}},
       "prints `where X Y`: where `answer` would tap, as a fraction of the screen (origin bottom left)",
       [](ScriptHost& h, const Args& a, std::string& f) {
         // Just the shown buttons are tried here; unlike `answer`, this does not turn to the scene
         // when there are none.
         engine::GameObject* pick = PickAnswer(h.world(), a[0], f);
         return pick && PrintWhere(h.world(), pick, a[0] + " answer", f);
       }},
      {"where",
       {{"PATH"}},
       "prints `where X Y`: where `tap PATH` would tap, as a fraction of the screen",
       [](ScriptHost& h, const Args& a, std::string& f) {
         engine::GameObject* go = Find(h.world(), a[0], f);
         return go && PrintWhere(h.world(), go, a[0], f);
       }},
      {"back",
       {},
       "the back key (Escape)",
       [](ScriptHost& h, const Args&, std::string&) {
         // Set before the key goes down, as Tap does, so `expect sounds` can check the sound of
         // going back.
         MarkSounds(h.world());
         auto& input = engine::Input::Of(h.world());
         input.QueueKeyDown(engine::KeyCode::Escape);
         h.world().Step();
         input.QueueKeyUp(engine::KeyCode::Escape);
         h.world().Step();
         return true;
       }},
      {"background",
       {{"S", K::Seconds}},
       "focus lost and pause, S seconds away, resume and focus gained",
       [](ScriptHost& h, const Args& a, std::string&) { return Background(h.world(), ScriptNumber(a[0])); }},
      {"expect popup",
       {{"ID|none"}},
       "the popup on top of the stack",
       [](ScriptHost& h, const Args& a, std::string& f) {
         const std::string top = game::PopupOnTop(h.world());
         if (top == a[0]) return true;
         f = "expected popup \"" + a[0] + "\", found \"" + top + "\"";
         return false;
       }},
      {"expect text",
       {{"PATH"}, {"\"TEXT\""}},
       "the text of the label on that object",
       [](ScriptHost& h, const Args& a, std::string& f) { return ExpectText(h.world(), a, f); }},
      {"expect log",
       {{"\"LINE\""}},
       "some debug-log line is exactly LINE",
       [](ScriptHost& h, const Args& a, std::string& f) {
         // This is the log of the world running now; after `restart` the host has a new world, and
         // its log is the one searched.
         for (auto& l : h.world().log().lines())
           if (l.text == a[0]) return true;
         f = "expected log line \"" + a[0] + "\", found none";
         return false;
       }},
      {"expect opened",
       {{"\"URL\""}},
       "the game has opened exactly URL (headless runs record, not open, addresses)",
       [](ScriptHost& h, const Args& a, std::string& f) {
         // A run with another kind of opener gives null here, so the expectation fails with `found
         // none`.
         auto* urls = dynamic_cast<engine::RecordingUrlOpener*>(h.world().TryGet<engine::UrlOpener>());
         if (urls)
           for (const std::string& u : urls->opened())
             if (u == a[0]) return true;
         const bool any = urls && !urls->opened().empty();
         f = "expected \"" + a[0] + "\" opened, " +
             (any ? "found \"" + urls->opened().back() + "\" last" : std::string("found none"));
         return false;
       }},
      {"expect active",
       {{"PATH"}, {"true|false", K::Flag}},
       "the object is (not) active in the hierarchy",
       [](ScriptHost& h, const Args& a, std::string& f) { return ExpectActive(h.world(), a, f); }},
      {"expect interactable",
       {{"PATH"}, {"true|false", K::Flag}},
       "the button on the object takes taps (or not)",
       [](ScriptHost& h, const Args& a, std::string& f) { return ExpectInteractable(h.world(), a, f); }},
      {"close-ad",
       {{"S", K::Seconds, true}},
       "waits for the shown full-screen ad's close button (at most S seconds, default 10) and taps it",
       [](ScriptHost& h, const Args& a, std::string& f) { return CloseAd(h.world(), a, f); }},
      {"dismiss-ad",
       {},
       "closes the full-screen ad shown now, as close-ad does; with none shown it does nothing (for runs that "
       "are about something else than when ads come)",
       [](ScriptHost& h, const Args&, std::string& f) {
         // With no ad shown the left side is true and CloseAd is not called, since it would report
         // the missing ad as a failure. The empty argument list gives it the default of 10
         // seconds.
         return !FullScreenAdShown(h.world()) || CloseAd(h.world(), {}, f);
       }},
      {"expect ad",
       {{"none|INTER|REWARDED|APPOPEN"}},
       "the full-screen ad shown now, by the format its log lines name",
       [](ScriptHost& h, const Args& a, std::string& f) { return ExpectAd(h.world(), a, f); }},
      {"expect sounds",
       {{"CLIP"}, {"N", K::Count}},
       "exactly N plays of the clip (`btn_click` or `Audio/btn_click.wav`) began since the last tap or back (headless)",
       [](ScriptHost& h, const Args& a, std::string& f) { return ExpectSounds(h.world(), a, f); }},
      {"expect answers",
       {{"N", K::Count}},
       "exactly N answer buttons are shown",
       [](ScriptHost& h, const Args& a, std::string& f) {
         const size_t shown = game::ShownAnswers(h.world()).size();
         // A count of 0 is accepted, so `expect answers 0` checks that no answer button is shown.
         if (shown == static_cast<size_t>(ScriptNumber(a[0]))) return true;
         f = "expected " + a[0] + " answer buttons shown, found " + std::to_string(shown);
         return false;
       }},
      {"expect events",
       {{"NAME"}, {"N", K::Count}},
       "the analytics outbox of the data folder holds exactly N events named NAME",
       [](ScriptHost& h, const Args& a, std::string& f) { return ExpectEvents(h, a, f); }},
      {"expect hint",
       {{"N|right|wrong", K::Answer}},
       "the hint hand shows on that shown answer and on no other",
       [](ScriptHost& h, const Args& a, std::string& f) { return ExpectHint(h.world(), a[0], f); }},
      {"screenshot",
       {{"NAME"}},
       "writes DIR/NAME.png of the current frame (DIR from `--screenshots`)",
       [](ScriptHost& h, const Args& a, std::string& f) {
         std::string why;
         if (TakeScreenshot(h.world(), h.options().screenshotsDir, a[0], why)) return true;
         f = "screenshot: " + why;
         return false;
       }},
      {"set",
       {{"ASSET"}, {"VALUE", K::Value}},
       "sets a bool or int value asset (`set Values/IsRewardAdsAvailableFilter.json false`): a test affordance",
       [](ScriptHost& h, const Args& a, std::string& f) {
         std::string why;
         if (game::SetValueAsset(h.world(), a[0], a[1], why)) return true;
         f = "set: " + why;
         return false;
       }},
      {"watch",
       {},
       "looks for changed content files now and takes them in, as `--watch` does (needs `--watch`)",
       [](ScriptHost& h, const Args&, std::string& f) {
         auto* watcher = h.world().TryGet<engine::ContentWatcher>();
         if (!watcher) {
           f = "watch: the game runs without --watch";
           return false;
         }
         // The poll takes place within this command and steps no frame, so a script that needs the
         // game to react should run a `wait` after it.
         watcher->Poll();
         return true;
       }},
      {"restart",
       {},
       "ends the game and starts it again over the same data folder",
       [](ScriptHost& h, const Args&, std::string& f) {
         std::string why;
         // On success the host holds a different world, so nothing taken from the old one may be
         // used after this call. On failure there may be no world at all, which is why it matters
         // that the script stops at the first failed command.
         if (h.Restart(why)) return true;
         f = "restart: " + why;
         return false;
       }},
      {"quit",
       {},
       "ends the run (status 0)",
       [](ScriptHost& h, const Args&, std::string&) {
         // This asks the world to quit; PlayerScript::Run sees the request before the next command
         // and ends with 0.
         h.world().Quit();
         return true;
       }},
  };
}

}  // namespace

const std::vector<ScriptCommand>& ScriptCommands() {
  // Built at the first call and then left unchanged. Parsed commands keep pointers to these rows,
  // so the vector must not grow or be rebuilt while a script is loaded.
  static const std::vector<ScriptCommand> commands = BuildCommands();
  return commands;
}

const ScriptCommand* FindScriptCommand(const std::vector<std::string>& words, size_t& nameWords) {
  if (words.empty()) return nullptr;
  for (const ScriptCommand& c : ScriptCommands()) {
    const bool twoWords = c.name.find(' ') != std::string::npos;
    // `expect text A B` is matched as `expect text` and sets `nameWords` to 2, so the caller takes
    // A and B as the arguments. When nothing matches, `nameWords` is left as it was.
    if (twoWords ? words.size() >= 2 && c.name == words[0] + " " + words[1] : c.name == words[0]) {
      nameWords = twoWords ? 2 : 1;
      return &c;
    }
  }
  return nullptr;
}

// Optional arguments stand in brackets: `wait-until popup ID [S]`.
std::string ScriptUsage(const ScriptCommand& command) {
  std::string out = command.name;
  for (const ScriptArg& a : command.args)
    out += a.optional ? std::string(" [") + a.name + "]" : std::string(" ") + a.name;
  return out;
}

std::string ScriptForms(const std::string& word) {
  std::string out;
  // The space added to the word keeps `wait` from also listing the `wait-until` rows. An empty
  // result tells CheckCommand that no command begins with the word.
  for (const ScriptCommand& c : ScriptCommands())
    if (c.name == word || c.name.rfind(word + " ", 0) == 0) out += (out.empty() ? "" : ", ") + ScriptUsage(c);
  return out;
}

// Returns empty when the text fits, otherwise what was wanted, worded to follow `takes` in
// CheckCommand's message.
std::string CheckScriptArg(const ScriptArg& arg, const std::string& text) {
  double n = 0;
  switch (arg.kind) {
    case ScriptArgKind::Text:
      return "";
    case ScriptArgKind::Seconds:
      if (ToNumber(text, n) && n >= 0 && n <= kMaxScriptSeconds) return "";
      return "seconds from 0 to " + std::to_string(static_cast<int>(kMaxScriptSeconds));
    case ScriptArgKind::Fraction:
      if (ToNumber(text, n) && n >= 0 && n <= 1) return "";
      return "a number from 0 to 1";
    case ScriptArgKind::Flag:
      if (text == "true" || text == "false") return "";
      return "true or false";
    case ScriptArgKind::Value:
      if (text == "true" || text == "false" || IsWholeInt(text)) return "";
      return "true, false or a whole number from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
             std::to_string(std::numeric_limits<int>::max());
    case ScriptArgKind::Count:
      // The upper limit of 1e9 keeps the later casts to int in range. `2.5` differs from its floor
      // and is refused.
      if (ToNumber(text, n) && n >= 0 && n <= 1e9 && n == std::floor(n)) return "";
      return "a whole number from 0";
    case ScriptArgKind::Answer:
      if (text == "right" || text == "wrong") return "";
      // Starts at 1, unlike Count, because the answer functions take one off to get an index.
      if (ToNumber(text, n) && n >= 1 && n <= 1000 && n == std::floor(n)) return "";
      return "N (1 = the first shown), right or wrong";
  }
  return "";
}

// Meant for text that CheckScriptArg has passed, so the result of reading it is not looked at. An
// Answer may also be a word, so callers compare with `right` and `wrong` before they come here.
double ScriptNumber(const std::string& text) {
  double n = 0;
  ToNumber(text, n);
  return n;
}

}  // namespace app
