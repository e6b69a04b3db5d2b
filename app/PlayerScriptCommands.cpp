#include "app/PlayerScriptCommands.h"

#include <charconv>
#include <filesystem>
#include <cmath>
#include <limits>

#include "app/Boot.h"
#include "app/PlayerScript.h"
#include "app/Screenshot.h"
#include "engine/content/ContentWatcher.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/OutboxAnalytics.h"
#include "engine/device/RecordingUrlOpener.h"
#include "engine/device/UrlOpener.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EnhancedScrollerCellView.h"
#include "engine/ui/Text.h"
#include "game/GameQueries.h"

namespace app {

namespace {

using Args = std::vector<std::string>;

bool ToNumber(const std::string& s, double& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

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

// The screen pixel at the centre of an object: UI rects are in screen pixels, scene
// objects go through the main camera.
bool ScreenCentre(engine::World& world, engine::GameObject* go, engine::Vector2& out) {
  if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) {
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    out = {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    return true;
  }
  engine::Camera* cam = engine::Camera::main(world);
  if (!cam) return false;
  const engine::Vector3 p = cam->WorldToScreenPoint(go->transform()->position());
  out = {p.x, p.y};
  return true;
}

// Taps take two frames: down, then up.
void Tap(engine::World& world, engine::Vector2 at) {
  auto& input = engine::Input::Of(world);
  input.QueuePointerMove(at);
  input.QueuePointerDown(at);
  world.Step();
  input.QueuePointerUp(at);
  world.Step();
}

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
  if (!go->activeInHierarchy()) return nullptr;
  engine::GameObject* best = nullptr;
  auto* v = go->GetComponent<engine::EnhancedScrollerCellView>();
  if (v && v->cellIndex == cellIndex && depth > bestDepth) {
    best = go;
    bestDepth = depth;
  }
  for (engine::Transform* t : go->transform()->children())
    if (engine::GameObject* inner = ShownItem(t->gameObject(), cellIndex, depth + 1, bestDepth)) best = inner;
  return best;
}

bool TapItem(engine::World& world, const Args& a, std::string& failure) {
  engine::GameObject* list = Find(world, a[0], failure);
  if (!list) return false;
  const int n = static_cast<int>(ScriptNumber(a[1]));
  int depth = -1;
  engine::GameObject* item = n >= 1 ? ShownItem(list, n - 1, 0, depth) : nullptr;
  if (!item) {
    failure = "no list item " + a[1] + " shown under \"" + a[0] + "\"";
    return false;
  }
  engine::Vector2 at;
  if (!ScreenCentre(world, item, at)) {
    failure = "no camera to find item " + a[1] + " of \"" + a[0] + "\" on screen";
    return false;
  }
  Tap(world, at);
  return true;
}

// Runs frames until `reached` holds, for at most the seconds of argument `limitArg` (10
// when not given); false once they have run out.
template <class Reached>
bool RunFramesUntil(engine::World& world, const Args& a, std::size_t limitArg, Reached reached) {
  const double limit = a.size() > limitArg ? ScriptNumber(a[limitArg]) : 10;
  const double end = world.clock().Now() + limit;
  while (!reached()) {
    if (world.clock().Now() >= end) return false;
    world.Step();
  }
  return true;
}

std::string Within(const Args& a, std::size_t limitArg) {
  return " within " + (a.size() > limitArg ? a[limitArg] : std::string("10")) + " s";
}

bool WaitUntilPopup(engine::World& world, const Args& a, std::string& failure) {
  if (RunFramesUntil(world, a, 1, [&] { return game::PopupOnTop(world) == a[0]; })) return true;
  failure = "expected popup \"" + a[0] + "\"" + Within(a, 1) + ", found \"" + game::PopupOnTop(world) + "\"";
  return false;
}

bool WaitUntilActive(engine::World& world, const Args& a, std::string& failure) {
  const auto active = [&] {
    engine::GameObject* go = world.FindByPath(a[0]);
    return go && go->activeInHierarchy();
  };
  if (RunFramesUntil(world, a, 1, active)) return true;
  failure = "expected \"" + a[0] + "\" active" + Within(a, 1) +
            (world.FindByPath(a[0]) ? ", it is not" : ", there is no such object");
  return false;
}

bool WaitUntilAnswers(engine::World& world, const Args& a, std::string& failure) {
  if (RunFramesUntil(world, a, 0, [&] { return !game::ShownAnswers(world).empty(); })) return true;
  failure = "expected answers shown" + Within(a, 0) + ", none are";
  return false;
}

bool TapAnswer(engine::World& world, const std::string& which, std::string& failure) {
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
  if (!pick) {
    failure = "expected a shown " + which + " answer, found " + std::to_string(shown.size()) + " shown";
    return false;
  }
  engine::Vector2 at;
  ScreenCentre(world, pick, at);
  Tap(world, at);
  return true;
}

bool Background(engine::World& world, double seconds) {
  world.SetApplicationFocus(false);
  world.SetApplicationPaused(true);
  if (auto* store = world.TryGet<engine::SettingsStore>()) store->Sync();  // as the window does
  if (auto* vc = dynamic_cast<engine::VirtualClock*>(&world.clock())) vc->Skip(seconds);
  world.SetApplicationPaused(false);
  world.SetApplicationFocus(true);
  world.Step();
  return true;
}

bool ExpectText(engine::World& world, const Args& a, std::string& failure) {
  engine::GameObject* go = Find(world, a[0], failure);
  if (!go) return false;
  auto* label = go->GetComponent<engine::Text>();
  if (!label) {
    failure = "\"" + a[0] + "\" has no text label";
    return false;
  }
  if (label->text() != a[1]) {
    failure = "expected text \"" + a[1] + "\", found \"" + label->text() + "\"";
    return false;
  }
  return true;
}

bool ExpectActive(engine::World& world, const Args& a, std::string& failure) {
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
    failure = "expected \"" + a[0] + "\" interactable " + a[1] + ", found " + (want ? "false" : "true");
    return false;
  }
  return true;
}

// Waits for the shown full-screen ad's close button, then taps it like a player.
bool CloseAd(engine::World& world, const Args& a, std::string& failure) {
  const double limit = a.empty() ? 10 : ScriptNumber(a[0]);
  const double end = world.clock().Now() + limit;
  while (true) {
    engine::GameObject* overlay = world.FindByPath("AdOverlay");
    if (!overlay || !overlay->activeInHierarchy()) {
      failure = "expected a full-screen ad, found none shown";
      return false;
    }
    engine::GameObject* close = world.FindByPath("AdOverlay/Close");
    if (close && close->activeInHierarchy()) break;
    if (world.clock().Now() >= end) {
      failure = "expected the ad's close button within " + (a.empty() ? std::string("10") : a[0]) + " s";
      return false;
    }
    world.Step();
  }
  return TapObject(world, "AdOverlay/Close", failure);
}

bool ExpectEvents(ScriptHost& host, const Args& a, std::string& failure) {
  const std::string& dir = host.options().dataDir;
  const std::filesystem::path data = dir.empty() ? engine::DefaultDataFolder() : std::filesystem::path(dir);
  std::vector<engine::OutboxAnalytics::Row> rows;
  std::string why;
  if (!engine::OutboxAnalytics::Read(data / kEventsFile, &a[0], rows, why)) {
    failure = "expect events: " + why;
    return false;
  }
  if (rows.size() == static_cast<size_t>(ScriptNumber(a[1]))) return true;
  failure = "expected " + a[1] + " \"" + a[0] + "\" events in the outbox, found " + std::to_string(rows.size());
  for (const auto& r : rows) failure += "\n  " + engine::OutboxAnalytics::RowJson(r);
  return false;
}

std::vector<ScriptCommand> BuildCommands() {
  using K = ScriptArgKind;
  return {
      {"wait", {{"S", K::Seconds}}, "run S seconds of frames",
       [](ScriptHost& h, const Args& a, std::string&) {
         h.world().AdvanceSeconds(ScriptNumber(a[0]));
         return true;
       }},
      {"wait-until popup", {{"ID"}, {"S", K::Seconds, true}},
       "run frames until popup ID is on top (fails after S seconds, default 10)",
       [](ScriptHost& h, const Args& a, std::string& f) { return WaitUntilPopup(h.world(), a, f); }},
      {"wait-until active", {{"PATH"}, {"S", K::Seconds, true}},
       "run frames until the object at PATH is active in the hierarchy (fails after S seconds, default 10)",
       [](ScriptHost& h, const Args& a, std::string& f) { return WaitUntilActive(h.world(), a, f); }},
      {"wait-until answers", {{"S", K::Seconds, true}},
       "run frames until a stage shows its answers (fails after S seconds, default 10)",
       [](ScriptHost& h, const Args& a, std::string& f) { return WaitUntilAnswers(h.world(), a, f); }},
      {"tap", {{"PATH"}},
       "pointer down, then up, on the centre of the object at that path of names (`Canvas/Home/PlayButton`)",
       [](ScriptHost& h, const Args& a, std::string& f) { return TapObject(h.world(), a[0], f); }},
      {"tap-at", {{"X", K::Fraction}, {"Y", K::Fraction}},
       "the same at a normalised screen position (0..1, origin bottom left)",
       [](ScriptHost& h, const Args& a, std::string&) {
         const engine::Vector2 s = h.world().ScreenSize();
         Tap(h.world(), {static_cast<float>(ScriptNumber(a[0])) * s.x, static_cast<float>(ScriptNumber(a[1])) * s.y});
         return true;
       }},
      {"tap-item", {{"PATH"}, {"N", K::Count}},
       "tap the N-th item (1 = first) of the scrolling list at PATH, as shown now",
       [](ScriptHost& h, const Args& a, std::string& f) { return TapItem(h.world(), a, f); }},
      {"answer", {{"N|right|wrong", K::Answer}},
       "tap the N-th shown answer button (1 = first), or a shown right (or wrong) answer",
       [](ScriptHost& h, const Args& a, std::string& f) { return TapAnswer(h.world(), a[0], f); }},
      {"back", {}, "the back key (Escape)",
       [](ScriptHost& h, const Args&, std::string&) {
         auto& input = engine::Input::Of(h.world());
         input.QueueKeyDown(engine::KeyCode::Escape);
         h.world().Step();
         input.QueueKeyUp(engine::KeyCode::Escape);
         h.world().Step();
         return true;
       }},
      {"background", {{"S", K::Seconds}}, "focus lost and pause, S seconds away, resume and focus gained",
       [](ScriptHost& h, const Args& a, std::string&) { return Background(h.world(), ScriptNumber(a[0])); }},
      {"expect popup", {{"ID|none"}}, "the popup on top of the stack",
       [](ScriptHost& h, const Args& a, std::string& f) {
         const std::string top = game::PopupOnTop(h.world());
         if (top == a[0]) return true;
         f = "expected popup \"" + a[0] + "\", found \"" + top + "\"";
         return false;
       }},
      {"expect text", {{"PATH"}, {"\"TEXT\""}}, "the text of the label on that object",
       [](ScriptHost& h, const Args& a, std::string& f) { return ExpectText(h.world(), a, f); }},
      {"expect log", {{"\"LINE\""}}, "some debug-log line is exactly LINE",
       [](ScriptHost& h, const Args& a, std::string& f) {
         for (auto& l : h.world().log().lines())
           if (l.text == a[0]) return true;
         f = "expected log line \"" + a[0] + "\", found none";
         return false;
       }},
      {"expect opened", {{"\"URL\""}}, "the game has opened exactly URL (headless runs record, not open, addresses)",
       [](ScriptHost& h, const Args& a, std::string& f) {
         auto* urls = dynamic_cast<engine::RecordingUrlOpener*>(h.world().TryGet<engine::UrlOpener>());
         if (urls)
           for (const std::string& u : urls->opened())
             if (u == a[0]) return true;
         const bool any = urls && !urls->opened().empty();
         f = "expected \"" + a[0] + "\" opened, " +
             (any ? "found \"" + urls->opened().back() + "\" last" : std::string("found none"));
         return false;
       }},
      {"expect active", {{"PATH"}, {"true|false", K::Flag}}, "the object is (not) active in the hierarchy",
       [](ScriptHost& h, const Args& a, std::string& f) { return ExpectActive(h.world(), a, f); }},
      {"expect interactable", {{"PATH"}, {"true|false", K::Flag}}, "the button on the object takes taps (or not)",
       [](ScriptHost& h, const Args& a, std::string& f) { return ExpectInteractable(h.world(), a, f); }},
      {"close-ad", {{"S", K::Seconds, true}},
       "waits for the shown full-screen ad's close button (at most S seconds, default 10) and taps it",
       [](ScriptHost& h, const Args& a, std::string& f) { return CloseAd(h.world(), a, f); }},
      {"expect events", {{"NAME"}, {"N", K::Count}},
       "the analytics outbox of the data folder holds exactly N events named NAME",
       [](ScriptHost& h, const Args& a, std::string& f) { return ExpectEvents(h, a, f); }},
      {"screenshot", {{"NAME"}}, "writes DIR/NAME.png of the current frame (DIR from `--screenshots`)",
       [](ScriptHost& h, const Args& a, std::string& f) {
         std::string why;
         if (TakeScreenshot(h.world(), h.options().screenshotsDir, a[0], why)) return true;
         f = "screenshot: " + why;
         return false;
       }},
      {"set", {{"ASSET"}, {"VALUE", K::Value}},
       "sets a bool or int value asset (`set Values/IsRewardAdsAvailableFilter.json false`): a test affordance",
       [](ScriptHost& h, const Args& a, std::string& f) {
         std::string why;
         if (game::SetValueAsset(h.world(), a[0], a[1], why)) return true;
         f = "set: " + why;
         return false;
       }},
      {"watch", {}, "looks for changed content files now and takes them in, as `--watch` does (needs `--watch`)",
       [](ScriptHost& h, const Args&, std::string& f) {
         auto* watcher = h.world().TryGet<engine::ContentWatcher>();
         if (!watcher) {
           f = "watch: the game runs without --watch";
           return false;
         }
         watcher->Poll();
         return true;
       }},
      {"restart", {}, "ends the game and starts it again over the same data folder",
       [](ScriptHost& h, const Args&, std::string& f) {
         std::string why;
         if (h.Restart(why)) return true;
         f = "restart: " + why;
         return false;
       }},
      {"quit", {}, "ends the run (status 0)",
       [](ScriptHost& h, const Args&, std::string&) {
         h.world().Quit();
         return true;
       }},
  };
}

}  // namespace

const std::vector<ScriptCommand>& ScriptCommands() {
  static const std::vector<ScriptCommand> commands = BuildCommands();
  return commands;
}

const ScriptCommand* FindScriptCommand(const std::vector<std::string>& words, size_t& nameWords) {
  if (words.empty()) return nullptr;
  for (const ScriptCommand& c : ScriptCommands()) {
    const bool twoWords = c.name.find(' ') != std::string::npos;
    if (twoWords ? words.size() >= 2 && c.name == words[0] + " " + words[1] : c.name == words[0]) {
      nameWords = twoWords ? 2 : 1;
      return &c;
    }
  }
  return nullptr;
}

std::string ScriptUsage(const ScriptCommand& command) {
  std::string out = command.name;
  for (const ScriptArg& a : command.args) out += a.optional ? std::string(" [") + a.name + "]" : std::string(" ") + a.name;
  return out;
}

std::string ScriptForms(const std::string& word) {
  std::string out;
  for (const ScriptCommand& c : ScriptCommands())
    if (c.name == word || c.name.rfind(word + " ", 0) == 0) out += (out.empty() ? "" : ", ") + ScriptUsage(c);
  return out;
}

std::string CheckScriptArg(const ScriptArg& arg, const std::string& text) {
  double n = 0;
  switch (arg.kind) {
    case ScriptArgKind::Text: return "";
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
      if (ToNumber(text, n) && n >= 0 && n <= 1e9 && n == std::floor(n)) return "";
      return "a whole number from 0";
    case ScriptArgKind::Answer:
      if (text == "right" || text == "wrong") return "";
      if (ToNumber(text, n) && n >= 1 && n <= 1000 && n == std::floor(n)) return "";
      return "N (1 = the first shown), right or wrong";
  }
  return "";
}

double ScriptNumber(const std::string& text) {
  double n = 0;
  ToNumber(text, n);
  return n;
}

}  // namespace app
