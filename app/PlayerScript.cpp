#include "app/PlayerScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Buttons_Answer/ButtonsAnswerContainer.h"
#include "game/Game/Popup/Base/ZKPopup.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"
#include "app/Screenshot.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "game/Utility/ScriptableAssets/BoolVariableSO.h"
#include "game/Utility/ScriptableAssets/IntVariableSO.h"

namespace app {

namespace {

// How many arguments each command takes (min, max).
const std::map<std::string, std::pair<size_t, size_t>>& Arity() {
  static const std::map<std::string, std::pair<size_t, size_t>> a = {
      {"wait", {1, 1}},   {"wait-until", {2, 3}}, {"tap", {1, 1}},        {"tap-at", {2, 2}},
      {"answer", {1, 1}}, {"back", {0, 0}},       {"background", {1, 1}}, {"expect", {2, 3}},
      {"screenshot", {1, 1}}, {"quit", {0, 0}},   {"restart", {0, 0}},        {"set", {2, 2}},
  };
  return a;
}

bool ToNumber(const std::string& s, double& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool SplitLine(const std::string& line, std::vector<std::string>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    std::string tok;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          tok += line[i + 1];
          i += 2;
          continue;
        }
        if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        tok += line[i++];
      }
      if (!closed) {
        error = "unterminated quoted text";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') tok += line[i++];
    }
    out.push_back(tok);
  }
  return true;
}

std::string PopupOnTop(engine::World&) {
  auto* stack = ZK_Popup::ZKPopupContainer::InstanceOrNull();
  ZK_Popup::ZKPopup* top = stack ? stack->LastPopup() : nullptr;
  return top ? top->PopupId() : "none";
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

void Tap(engine::World& world, engine::Vector2 at) {
  auto& input = engine::Input::Of(world);
  input.QueuePointerMove(at);
  input.QueuePointerDown(at);
  world.Step();
  input.QueuePointerUp(at);
  world.Step();
}

}  // namespace

ScriptHost::ScriptHost(Options options, Project project, std::string contentDir)
    : options_(std::move(options)), project_(std::move(project)), contentDir_(std::move(contentDir)) {}
ScriptHost::~ScriptHost() = default;

bool ScriptHost::Start(std::string& error) {
  world_ = MakeWorld(contentDir_, project_, options_.seed, std::make_unique<engine::VirtualClock>());
  if (onNewWorld_) onNewWorld_(*world_);
  return StartGame(*world_, options_, project_, false, error);
}

bool ScriptHost::Restart(std::string& error) {
  world_.reset();
  options_.freshData = false;  // a restart keeps what was stored
  return Start(error);
}

bool PlayerScript::Load(const std::string& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file + ": cannot read the script";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(file, ss.str(), error);
}

bool PlayerScript::Parse(const std::string& file, const std::string& text, std::string& error) {
  file_ = file;
  commands_.clear();
  std::stringstream ss(text);
  std::string line;
  int n = 0;
  while (std::getline(ss, line)) {
    ++n;
    std::vector<std::string> tokens;
    std::string why;
    if (!SplitLine(line, tokens, why)) {
      error = file + ":" + std::to_string(n) + ": " + why;
      return false;
    }
    if (tokens.empty()) continue;
    Command c{n, tokens[0], {tokens.begin() + 1, tokens.end()}};
    auto it = Arity().find(c.name);
    if (it == Arity().end()) {
      error = file + ":" + std::to_string(n) + ": unknown command \"" + c.name + "\"";
      return false;
    }
    if (c.args.size() < it->second.first || c.args.size() > it->second.second) {
      error = file + ":" + std::to_string(n) + ": \"" + c.name + "\" takes " + std::to_string(it->second.first) +
              (it->second.first == it->second.second ? "" : " to " + std::to_string(it->second.second)) +
              " arguments, found " + std::to_string(c.args.size());
      return false;
    }
    double num = 0;
    if ((c.name == "wait" || c.name == "background") && (!ToNumber(c.args[0], num) || num < 0)) {
      error = file + ":" + std::to_string(n) + ": \"" + c.name + "\" takes seconds, found \"" + c.args[0] + "\"";
      return false;
    }
    if (c.name == "expect") {
      const std::string& what = c.args[0];
      const bool ok = (what == "popup" && c.args.size() == 2) || (what == "log" && c.args.size() == 2) ||
                      (what == "text" && c.args.size() == 3) ||
                      (what == "active" && c.args.size() == 3 && (c.args[2] == "true" || c.args[2] == "false"));
      if (!ok) {
        error = file + ":" + std::to_string(n) +
                ": expect takes: popup ID|none, text PATH \"TEXT\", log \"LINE\", active PATH true|false";
        return false;
      }
    }
    commands_.push_back(std::move(c));
  }
  return true;
}

int PlayerScript::Run(ScriptHost& host, std::ostream& err) {
  for (const Command& c : commands_) {
    if (host.world().quitRequested()) break;
    std::string failure;
    if (!Execute(host, c, failure)) {
      err << file_ << ":" << c.line << ": " << failure << "\n";
      return 1;
    }
    if (c.name == "quit") break;
  }
  return 0;
}

bool PlayerScript::Execute(ScriptHost& host, const Command& c, std::string& failure) {
  engine::World& world = host.world();
  auto find = [&](const std::string& path) -> engine::GameObject* {
    engine::GameObject* go = world.FindByPath(path);
    if (!go) failure = "no object at \"" + path + "\"";
    return go;
  };
  double num = 0;
  if (c.name == "wait") {
    ToNumber(c.args[0], num);
    world.AdvanceSeconds(num);
  } else if (c.name == "wait-until") {
    if (c.args[0] != "popup") {
      failure = "wait-until takes: popup ID [seconds]";
      return false;
    }
    double limit = 10;
    if (c.args.size() == 3 && (!ToNumber(c.args[2], limit) || limit < 0)) {
      failure = "wait-until: bad seconds \"" + c.args[2] + "\"";
      return false;
    }
    const double end = world.clock().Now() + limit;
    while (PopupOnTop(world) != c.args[1]) {
      if (world.clock().Now() >= end) {
        failure = "expected popup \"" + c.args[1] + "\" within " + c.args.back() + " s, found \"" +
                  PopupOnTop(world) + "\"";
        return false;
      }
      world.Step();
    }
  } else if (c.name == "tap") {
    engine::GameObject* go = find(c.args[0]);
    if (!go) return false;
    if (!go->activeInHierarchy()) {
      failure = "\"" + c.args[0] + "\" is not shown";
      return false;
    }
    engine::Vector2 at;
    if (!ScreenCentre(world, go, at)) {
      failure = "no camera to find \"" + c.args[0] + "\" on screen";
      return false;
    }
    Tap(world, at);
  } else if (c.name == "tap-at") {
    double x = 0, y = 0;
    if (!ToNumber(c.args[0], x) || !ToNumber(c.args[1], y) || x < 0 || x > 1 || y < 0 || y > 1) {
      failure = "tap-at takes two numbers from 0 to 1";
      return false;
    }
    const engine::Vector2 s = world.ScreenSize();
    Tap(world, {static_cast<float>(x) * s.x, static_cast<float>(y) * s.y});
  } else if (c.name == "answer") {
    auto* row = world.FindObjectOfType<ButtonsAnswerContainer>();
    std::vector<ButtonAnswer*> shown;
    if (row)
      for (auto* b : world.FindObjectsOfType<ButtonAnswer>())
        if (b->gameObject()->activeInHierarchy()) shown.push_back(b);
    ButtonAnswer* pick = nullptr;
    const std::string& which = c.args[0];
    if (which == "right" || which == "wrong") {
      for (auto* b : shown)
        if (b->GetButtonChoiceData().IsCorrectAnswer == (which == "right")) {
          pick = b;
          break;
        }
    } else if (ToNumber(which, num) && num >= 1 && num == std::floor(num)) {
      if (static_cast<size_t>(num) <= shown.size()) pick = shown[static_cast<size_t>(num) - 1];
    } else {
      failure = "answer takes N (1 = first shown), right or wrong";
      return false;
    }
    if (!pick) {
      failure = "expected a shown " + which + " answer, found " + std::to_string(shown.size()) + " shown";
      return false;
    }
    engine::Vector2 at;
    ScreenCentre(world, pick->gameObject(), at);
    Tap(world, at);
  } else if (c.name == "back") {
    auto& input = engine::Input::Of(world);
    input.QueueKeyDown(engine::KeyCode::Escape);
    world.Step();
    input.QueueKeyUp(engine::KeyCode::Escape);
    world.Step();
  } else if (c.name == "background") {
    ToNumber(c.args[0], num);
    world.SetApplicationFocus(false);
    world.SetApplicationPaused(true);
    if (auto* vc = dynamic_cast<engine::VirtualClock*>(&world.clock())) vc->Skip(num);
    world.SetApplicationPaused(false);
    world.SetApplicationFocus(true);
    world.Step();
  } else if (c.name == "expect") {
    const std::string& what = c.args[0];
    if (what == "popup") {
      const std::string top = PopupOnTop(world);
      if (top != c.args[1]) {
        failure = "expected popup \"" + c.args[1] + "\", found \"" + top + "\"";
        return false;
      }
    } else if (what == "text") {
      engine::GameObject* go = find(c.args[1]);
      if (!go) return false;
      auto* label = go->GetComponent<engine::Text>();
      if (!label) {
        failure = "\"" + c.args[1] + "\" has no text label";
        return false;
      }
      if (label->text() != c.args[2]) {
        failure = "expected text \"" + c.args[2] + "\", found \"" + label->text() + "\"";
        return false;
      }
    } else if (what == "log") {
      for (auto& l : world.log().lines())
        if (l.text == c.args[1]) return true;
      failure = "expected log line \"" + c.args[1] + "\", found none";
      return false;
    } else if (what == "active") {
      engine::GameObject* go = find(c.args[1]);
      if (!go) return false;
      const bool want = c.args[2] == "true";
      if (go->activeInHierarchy() != want) {
        failure = "expected \"" + c.args[1] + "\" active " + c.args[2] + ", found " +
                  (go->activeInHierarchy() ? "true" : "false");
        return false;
      }
    }
  } else if (c.name == "screenshot") {
    std::string why;
    if (!TakeScreenshot(world, host.options().screenshotsDir, c.args[0], why)) {
      failure = "screenshot: " + why;
      return false;
    }
  } else if (c.name == "set") {
    engine::Asset* asset = world.LoadAsset<engine::Asset>(c.args[0]);
    const std::string& v = c.args[1];
    if (auto* b = dynamic_cast<BoolVariableSO*>(asset)) {
      if (v != "true" && v != "false") {
        failure = "set: \"" + c.args[0] + "\" holds a bool, not \"" + v + "\"";
        return false;
      }
      b->In_SetValue(v == "true");
    } else if (auto* i = dynamic_cast<IntVariableSO*>(asset); i && ToNumber(v, num)) {
      i->OnSetValue(static_cast<int>(num));
    } else if (auto* p = dynamic_cast<IntSaveAndLoadSO*>(asset); p && ToNumber(v, num)) {
      p->Save(static_cast<int>(num));
    } else {
      failure = "set: \"" + c.args[0] + "\" is not a bool or int value asset taking \"" + v + "\"";
      return false;
    }
  } else if (c.name == "restart") {
    std::string why;
    if (!host.Restart(why)) {
      failure = "restart: " + why;
      return false;
    }
  } else if (c.name == "quit") {
    world.Quit();
  }
  return true;
}

}  // namespace app
