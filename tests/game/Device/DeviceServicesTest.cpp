/*
 * Checks two components that depend on replaceable device services installed in the world: one
 * turns the network state into an online or offline callback, the other asks for the notification
 * permission and logs the answer. The doubles here throw, answer at once or hold the callbacks
 * back, so the tests also reach the failing, absent and late cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/Boot.h"
#include "engine/EngineModules.h"
#include "engine/core/World.h"
#include "engine/device/NetworkReachability.h"
#include "engine/device/NotificationPermission.h"
#include "game/Game/WifiStatus/CheckNetworkConnection.h"
#include "game/GameTypes.h"
#include "game/Utility/UserAgreement/AndroidPermissionPostNotifcations.h"

using engine::Reachability;

namespace {

class ThrowingReachability : public engine::NetworkReachability {
 public:
  Reachability internetReachability() override { throw std::runtime_error("no state"); }
};

// Answers every request with what the test says, and counts the requests.
class ScriptedPermission : public engine::NotificationPermission {
 public:
  bool HasUserAuthorizedPermission(const std::string&) override { return granted; }
  void RequestUserPermission(const std::string& permission, Callbacks callbacks) override {
    ++requests;
    asked = permission;
    // Callbacks are moved into the service, which the world owns, so they outlast both this call
    // and the component that asked.
    if (later) {
      pending = std::move(callbacks);
      return;
    }
    // 0 picks granted, 1 denied, and any other value the "don't ask again" callback; it runs
    // before the request returns.
    const auto& fn = answer == 0 ? callbacks.granted : answer == 1 ? callbacks.denied : callbacks.deniedAndDontAskAgain;
    fn(permission);
  }
  bool granted = false;
  int answer = 1;
  bool later = false;  // keeps the callbacks for the test to answer
  Callbacks pending;
  int requests = 0;
  std::string asked;
};

}  // namespace

TEST(CheckNetworkConnection, ExactlyOneListRunsAndAnUnreadableStateIsOffline) {
  struct Case {
    const char* what;
    std::unique_ptr<engine::NetworkReachability> service;
    bool online;
  };
  Case cases[] = {
      {"airplane mode", std::make_unique<engine::FixedNetworkReachability>(Reachability::NotReachable), false},
      {"mobile data", std::make_unique<engine::FixedNetworkReachability>(Reachability::ReachableViaCarrierDataNetwork),
       true},
      {"wifi", std::make_unique<engine::FixedNetworkReachability>(Reachability::ReachableViaLocalAreaNetwork), true},
      {"error", std::make_unique<ThrowingReachability>(), false},
      {"no service", nullptr, false},
  };
  // The loop variable is not const because the row's service is moved into the world below.
  for (Case& c : cases) {
    app::RegisterAllTypes();
    engine::World world;
    // A null row installs nothing, which makes the "no service" case a world without any
    // reachability service.
    if (c.service) world.Install<engine::NetworkReachability>(std::move(c.service));
    auto* check = world.CreateGameObject("Check")->AddComponent<CheckNetworkConnection>();
    int online = 0, offline = 0;
    check->_onOnline.AddListener([&] { ++online; });
    check->_onOffline.AddListener([&] { ++offline; });
    check->_Inspector_CheckNetworkConnect();
    // Exact counts on both sides fail if both lists run, if neither does, or if one runs twice.
    EXPECT_EQ(online, c.online ? 1 : 0) << c.what;
    EXPECT_EQ(offline, c.online ? 0 : 1) << c.what;
  }
}

TEST(AndroidPermissionPostNotifcations, AsksUnlessGrantedAndLogsTheAnswer) {
  app::RegisterAllTypes();
  engine::World world;
  // The world owns the service; the reference it hands back lets the test change the script
  // between requests.
  auto& service = static_cast<ScriptedPermission&>(
      world.Install<engine::NotificationPermission>(std::make_unique<ScriptedPermission>()));
  auto* ask = world.CreateGameObject("Ask")->AddComponent<AndroidPermissionPostNotifcations>();
  const char* lines[] = {"android.permission.POST_NOTIFICATIONS PermissionCallbacks_PermissionGranted",
                         "android.permission.POST_NOTIFICATIONS PermissionCallbacks_PermissionDenied",
                         "android.permission.POST_NOTIFICATIONS PermissionDeniedAndDontAskAgain"};
  for (int answer = 0; answer < 3; ++answer) {
    service.answer = answer;
    ask->OnAskRequst();
    EXPECT_TRUE(world.log().Contains(lines[answer])) << answer;
  }
  EXPECT_EQ(service.requests, 3) << "nothing is stored: each call asks again";
  EXPECT_EQ(service.asked, "android.permission.POST_NOTIFICATIONS");
  // The answers above never set this flag, not even the granted one, so only now does the check
  // before the request succeed and the count stay at 3.
  service.granted = true;
  ask->OnAskRequst();
  EXPECT_TRUE(world.log().Contains("permission granted!!"));
  EXPECT_EQ(service.requests, 3);
}

TEST(AndroidPermissionPostNotifcations, AnAnswerAfterTheAskerIsGoneIsStillLogged) {
  app::RegisterAllTypes();
  engine::World world;
  auto& service = static_cast<ScriptedPermission&>(
      world.Install<engine::NotificationPermission>(std::make_unique<ScriptedPermission>()));
  service.later = true;
  auto* go = world.CreateGameObject("Ask");
  go->AddComponent<AndroidPermissionPostNotifcations>()->OnAskRequst();
  world.Destroy(go);
  // Destroy takes effect at the end of the frame, so the asker is gone only after this step.
  world.Step();
  // Stops the test here if no callback was handed over, instead of calling an empty one.
  ASSERT_TRUE(service.pending.denied);
  // The component no longer exists at this point, so the callback must reach the log without going
  // through it.
  service.pending.denied("android.permission.POST_NOTIFICATIONS");
  EXPECT_TRUE(world.log().Contains("android.permission.POST_NOTIFICATIONS PermissionCallbacks_PermissionDenied"));
}
