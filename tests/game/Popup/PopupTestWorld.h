#pragma once
// Shared set-up for the popup tests: a world over tests/fixtures/popups with the popup
// stack scene loaded, and a tiny component whose "Mark" method authored callbacks call
// so the order of shows and hides can be read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/EngineModules.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"
#include "game/GameTypes.h"

namespace popup_test {

struct TraceLog {
  std::vector<std::string> lines;
};

class PopupTrace : public engine::Component {
 public:
  static void Register(engine::Registry& r) {
    r.Add<PopupTrace, engine::Component>("test::PopupTrace").Method("Mark", &PopupTrace::Mark);
  }
  void Mark(const std::string& what) { world().Statics<TraceLog>().lines.push_back(what); }
};

class PopupTestWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    engine::Registry::Get().Once("test.popup_trace", [](engine::Registry& r) { PopupTrace::Register(r); });
    engine::World::Options o;
    world = std::make_unique<engine::World>(std::move(o));
    engine::InstallEngine(*world, engine::EngineConfig(std::string(RS_FIXTURES_DIR) + "/popups"));
    engine::Input::Install(*world);
    ASSERT_TRUE(world->LoadSceneNow("Scenes/Popups.json"));
    container = ZK_Popup::ZKPopupContainer::InstanceOrNull();
    ASSERT_NE(container, nullptr);
    // The container's first frame forgets instances; start every test after it.
    world->Step();
  }

  std::vector<std::string>& trace() { return world->Statics<TraceLog>().lines; }
  int Count(const std::string& mark) { return static_cast<int>(std::count(trace().begin(), trace().end(), mark)); }
  // Ids on the stack, bottom first.
  std::vector<std::string> Stack() const {
    std::vector<std::string> ids;
    for (const auto& p : container->popupsActive()) ids.push_back(p ? p->PopupId() : "<none>");
    return ids;
  }
  void ShowAll(const std::vector<std::string>& ids) {
    for (const auto& id : ids) container->Show(id);
  }

  std::unique_ptr<engine::World> world;
  ZK_Popup::ZKPopupContainer* container = nullptr;
};

using Ids = std::vector<std::string>;

}  // namespace popup_test
