/*
 * Drives the advertising simulator through simulated time and compares the events it raises,
 * written down as short strings, with the expected sequence. A test loads an ad, advances the
 * world past the latency, shows it and steps the world so that the events arrive, since none are
 * raised inside a call. Full-screen ads and banners are also checked through the objects they put
 * into the world and through queued input. Tests clear the event list before the part they look
 * at, so exact comparisons cover that part alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineModules.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/AdMediationSimulator.h"
#include "engine/services/AdSimulatorConfig.h"
#include "engine/ui/Text.h"

using engine::AdErrorCode;
using engine::AdFormat;
using engine::AdMediationSimulator;
using engine::AdSimulatorConfig;

namespace {

// A world with the simulator installed and every event it raises written down.
struct SimWorld {
  // The fixed seed makes the random draws the same in every run. The subscriptions below hold this
  // object's address, so it must stay where it was built.
  explicit SimWorld(AdSimulatorConfig config = {}, uint32_t seed = 7) {
    engine::RegisterEngineTypes();
    engine::InstallEngine(world);
    // The world owns the simulator, so this pointer is good for as long as the world is. The cast
    // gets back the simulator's own calls, such as the scripted failures.
    sim = &static_cast<AdMediationSimulator&>(
        world.Install<engine::AdMediation>(std::make_unique<AdMediationSimulator>(world, config, seed)));
    sim->initialized.Subscribe([this] { Note("initialized"); });
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner}) {
      auto& e = sim->events(f);
      // Copied into each handler, because the handlers run long after this loop has ended.
      const std::string n = engine::AdFormatName(f);
      e.loaded.Subscribe(
          [this, n](const std::string&, const engine::AdInfo& i) { Note(n + " loaded " + i.networkName); });
      e.loadFailed.Subscribe([this, n](const std::string&, const engine::AdError& er) {
        Note(n + " loadFailed " + engine::AdErrorCodeName(er.code));
      });
      e.displayed.Subscribe([this, n](const std::string&, const engine::AdInfo&) { Note(n + " displayed"); });
      e.displayFailed.Subscribe([this, n](const std::string&, const engine::AdError& er, const engine::AdInfo&) {
        Note(n + " displayFailed " + engine::AdErrorCodeName(er.code));
      });
      e.revenuePaid.Subscribe([this, n](const std::string&, const engine::AdInfo& i) {
        // to_string writes six decimals, which is why the tests expect 0.002000.
        Note(n + " revenuePaid " + std::to_string(i.revenue));
      });
      e.receivedReward.Subscribe([this, n](const std::string&, const engine::AdInfo&) { Note(n + " reward"); });
      e.hidden.Subscribe([this, n](const std::string&, const engine::AdInfo&) { Note(n + " hidden"); });
      e.clicked.Subscribe([this, n](const std::string&, const engine::AdInfo&) { Note(n + " clicked"); });
    }
  }
  void Note(const std::string& what) { seen.push_back(what); }
  void Init() {
    sim->Initialize();
    // Waits a little longer than the latency so that initialisation has finished, then drops its
    // events so that tests start from an empty list.
    world.AdvanceSeconds(sim->config().latency + 0.05);
    seen.clear();
  }
  bool Saw(const std::string& what) const { return std::find(seen.begin(), seen.end(), what) != seen.end(); }

  engine::World world;
  AdMediationSimulator* sim = nullptr;
  std::vector<std::string> seen;
};

}  // namespace

TEST(AdSimulatorConfig, CommandLineSettings) {
  struct Case {
    const char* text;
    bool ok;
    const char* error;  // part of the message
  };
  const Case cases[] = {
      {"fill=0.8,latency=1.5,fail=0.1,revenue=0.01,seed=42", true, ""},
      {"", true, ""},
      {"fill=1.5", false, "fill is a share from 0 to 1"},
      {"fail=-0.1", false, "fail is a share from 0 to 1"},
      {"latency=-1", false, "latency takes a non-negative number"},
      {"seed=1.5", false, "seed takes a whole number"},
      {"colour=3", false, "unknown setting \"colour\""},
      {"fill", false, "is not key=number"},
      {"fill=abc", false, "is not key=number"},
      {"fill=0.5,,fail=0", false, "empty setting"},
  };
  for (const Case& c : cases) {
    // A fresh config for each text, so that no case sees settings of the one before.
    AdSimulatorConfig config;
    std::string error;
    EXPECT_EQ(config.ApplyOptions(c.text, error), c.ok) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
  }
  AdSimulatorConfig config;
  std::string error;
  ASSERT_TRUE(config.ApplyOptions("fill=0.8,latency=1.5,fail=0.1,revenue=0.01,seed=42", error));
  EXPECT_DOUBLE_EQ(config.fill, 0.8);
  EXPECT_DOUBLE_EQ(config.latency, 1.5);
  EXPECT_DOUBLE_EQ(config.fail, 0.1);
  EXPECT_DOUBLE_EQ(config.revenue, 0.01);
  EXPECT_EQ(config.seed, 42u);
  // A bad setting changes nothing, not even the settings before it.
  EXPECT_FALSE(config.ApplyOptions("fill=0.1,fail=7", error));
  EXPECT_DOUBLE_EQ(config.fill, 0.8);
}

// The waits add up: at 0.4 s the ad is not there yet, at 0.55 s it is, so the default latency lies
// between them.
TEST(AdMediationSimulator, LoadsAfterTheLatencyAndEventsArriveInTheFrame) {
  SimWorld w;
  w.Init();
  w.sim->Load(AdFormat::Interstitial, "inter");
  EXPECT_TRUE(w.seen.empty()) << "never inside the call";
  w.world.AdvanceSeconds(0.4);
  EXPECT_FALSE(w.sim->IsReady(AdFormat::Interstitial, "inter"));
  EXPECT_TRUE(w.seen.empty());
  w.world.AdvanceSeconds(0.15);
  EXPECT_TRUE(w.sim->IsReady(AdFormat::Interstitial, "inter"));
  ASSERT_EQ(w.seen.size(), 1u);
  // Only the start is compared, since the network's name after it is drawn at random.
  EXPECT_EQ(w.seen[0].rfind("INTER loaded ", 0), 0u);
}

// Init is left out on purpose. Both calls are accepted and answered with an error event in the
// next frame.
TEST(AdMediationSimulator, CallsBeforeInitialisationFail) {
  SimWorld w;
  w.sim->Load(AdFormat::Rewarded, "r");
  w.sim->Show(AdFormat::Rewarded, "r");
  w.world.Step();
  EXPECT_TRUE(w.Saw("REWARDED loadFailed SdkNotInitialized"));
  EXPECT_TRUE(w.Saw("REWARDED displayFailed SdkNotInitialized"));
}

TEST(AdMediationSimulator, FillAndFailureRatesGiveNamedErrors) {
  AdSimulatorConfig noFill;
  // No request is ever filled, which is an answer of its own and not a network failure.
  noFill.fill = 0;
  SimWorld a(noFill);
  a.Init();
  a.sim->Load(AdFormat::Rewarded, "r");
  a.world.AdvanceSeconds(0.6);
  EXPECT_EQ(a.seen, std::vector<std::string>{"REWARDED loadFailed NoFill"});

  AdSimulatorConfig failing;
  failing.fail = 1;
  SimWorld b(failing);
  b.Init();
  // The kind of failure is drawn at random for each load, so the test takes six of them and
  // accepts any of the three names.
  for (int i = 0; i < 6; ++i) {
    b.sim->Load(AdFormat::Interstitial, "i");
    b.world.AdvanceSeconds(0.6);
  }
  ASSERT_EQ(b.seen.size(), 6u);
  for (const std::string& s : b.seen)
    EXPECT_TRUE(s == "INTER loadFailed NetworkError" || s == "INTER loadFailed NetworkTimeout" ||
                s == "INTER loadFailed AdLoadFailed")
        << s;
}

// The event lists hold outcomes, error names and networks, so comparing them whole compares every
// draw that shows. Twelve rounds make it most unlikely that two seeds agree by chance.
TEST(AdMediationSimulator, TheSameSeedGivesTheSameRun) {
  AdSimulatorConfig config;
  config.fill = 0.5;
  config.fail = 0.2;
  auto run = [&](uint32_t seed) {
    SimWorld w(config, seed);
    w.Init();
    for (int i = 0; i < 12; ++i) {
      w.sim->Load(AdFormat::Interstitial, "i");
      w.world.AdvanceSeconds(0.6);
      // About half of the loads fail under these rates, and only a ready ad is shown, so the
      // number of events depends on the draws too.
      if (w.sim->IsReady(AdFormat::Interstitial, "i")) {
        w.sim->Show(AdFormat::Interstitial, "i");
        w.world.Step();
        w.sim->Close();
        w.world.Step();
      }
    }
    return w.seen;
  };
  EXPECT_EQ(run(3), run(3));
  EXPECT_NE(run(3), run(4));
}

TEST(AdMediationSimulator, ScriptedFailuresComeFirst) {
  SimWorld w;
  w.Init();
  // The first two loads take the scripted error whatever the rates say, and the third goes the
  // ordinary way.
  w.sim->FailNextLoads(AdFormat::Rewarded, AdErrorCode::NetworkTimeout, 2);
  for (int i = 0; i < 3; ++i) {
    w.sim->Load(AdFormat::Rewarded, "r");
    w.world.AdvanceSeconds(0.6);
  }
  ASSERT_EQ(w.seen.size(), 3u);
  EXPECT_EQ(w.seen[0], "REWARDED loadFailed NetworkTimeout");
  EXPECT_EQ(w.seen[1], "REWARDED loadFailed NetworkTimeout");
  EXPECT_EQ(w.seen[2].rfind("REWARDED loaded", 0), 0u);

  w.seen.clear();
  // Uses the ad that the third load left ready; without one the error would be that no ad is
  // ready.
  w.sim->FailNextShow(AdFormat::Rewarded, AdErrorCode::FullscreenAdDisplayFailed);
  w.sim->Show(AdFormat::Rewarded, "r");
  w.world.Step();
  EXPECT_EQ(w.seen, std::vector<std::string>{"REWARDED displayFailed FullscreenAdDisplayFailed"});
  EXPECT_FALSE(w.sim->IsShowing());
  EXPECT_FALSE(w.sim->IsReady(AdFormat::Rewarded, "r")) << "a failed show uses the ad up";
}

TEST(AdMediationSimulator, ShowingWithoutAnAdFails) {
  SimWorld w;
  w.Init();
  w.sim->Show(AdFormat::Interstitial, "i");
  w.world.Step();
  EXPECT_EQ(w.seen, std::vector<std::string>{"INTER displayFailed FullscreenAdNotReady"});
}

// The close button is there from the start but inactive. At 4.5 s Close still refuses; 0.6 s
// later, past 5 s, it works.
TEST(AdMediationSimulator, RewardedVideoClosesAfterFiveSecondsWithTheRewardFirst) {
  SimWorld w;
  w.Init();
  w.sim->Load(AdFormat::Rewarded, "r");
  w.world.AdvanceSeconds(0.6);
  w.seen.clear();
  w.sim->Show(AdFormat::Rewarded, "r");
  w.world.Step();
  // The revenue comes with the display, not with the close, so leaving early does not take it
  // back.
  EXPECT_EQ(w.seen, (std::vector<std::string>{"REWARDED displayed", "REWARDED revenuePaid 0.002000"}));
  engine::GameObject* close = w.world.FindByPath("AdOverlay/Close");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->activeInHierarchy());
  w.world.AdvanceSeconds(4.5);
  EXPECT_FALSE(w.sim->Close()) << "not closable before 5 s";
  EXPECT_FALSE(close->activeInHierarchy());
  w.world.AdvanceSeconds(0.6);
  EXPECT_TRUE(close->activeInHierarchy());
  w.seen.clear();
  EXPECT_TRUE(w.sim->Close());
  w.world.Step();
  // The reward has to come before the hidden event, so a game that goes on when the ad is hidden
  // already knows of it.
  EXPECT_EQ(w.seen, (std::vector<std::string>{"REWARDED reward", "REWARDED hidden"}));
  EXPECT_EQ(w.world.FindByPath("AdOverlay"), nullptr);
  EXPECT_EQ(w.sim->Impressions(AdFormat::Rewarded), 1u);
}

// Dismiss gets out at 2 s, when Close would still refuse, and the hidden event then comes without
// a reward.
TEST(AdMediationSimulator, LeavingARewardedVideoEarlyEarnsNothing) {
  SimWorld w;
  w.Init();
  w.sim->Load(AdFormat::Rewarded, "r");
  w.world.AdvanceSeconds(0.6);
  w.sim->Show(AdFormat::Rewarded, "r");
  w.world.AdvanceSeconds(2);
  w.seen.clear();
  EXPECT_TRUE(w.sim->Dismiss());
  w.world.Step();
  EXPECT_EQ(w.seen, std::vector<std::string>{"REWARDED hidden"});
}

TEST(AdMediationSimulator, TheCloseButtonTakesARealTap) {
  SimWorld w;
  w.Init();
  w.sim->Load(AdFormat::Interstitial, "i");
  w.world.AdvanceSeconds(0.6);
  w.sim->Show(AdFormat::Interstitial, "i");
  w.world.Step();
  w.world.Step();
  engine::GameObject* close = w.world.FindByPath("AdOverlay/Close");
  ASSERT_TRUE(close && close->activeInHierarchy());
  engine::Vector3 c[4];
  // Corners 0 and 2 are the lower left and the upper right, so their average is the button's
  // middle. It is used as a pointer position directly, which needs the overlay's world units to be
  // screen pixels.
  static_cast<engine::RectTransform*>(close->transform())->GetWorldCorners(c);
  const engine::Vector2 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  auto& input = engine::Input::Of(w.world);
  // Press and release go into separate frames, as with a real finger, and one more frame lets the
  // events of the closing arrive.
  input.QueuePointerDown(at);
  w.world.Step();
  input.QueuePointerUp(at);
  w.world.Step();
  w.world.Step();
  EXPECT_TRUE(w.Saw("INTER hidden"));
  EXPECT_FALSE(w.sim->IsShowing());
}

TEST(AdMediationSimulator, BannerShowsAtTheBottomAndPaysWhenShown) {
  SimWorld w;
  w.Init();
  w.sim->CreateBanner("b", engine::AdMediation::BannerPosition::BottomCenter);
  w.sim->SetBannerBackgroundColor("b", engine::Color(1, 1, 1, 0));
  w.world.AdvanceSeconds(0.6);
  // The banner fetches its ad without a call to Load. Being loaded alone pays nothing, so there is
  // no revenue event yet.
  EXPECT_EQ(w.seen.size(), 1u);
  EXPECT_EQ(w.seen[0].rfind("BANNER loaded", 0), 0u);
  engine::GameObject* banner = w.world.FindByPath("AdBanner");
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->activeInHierarchy()) << "hidden until shown";
  w.seen.clear();
  w.sim->ShowBanner("b");
  w.world.Step();
  EXPECT_TRUE(banner->activeInHierarchy());
  EXPECT_EQ(w.seen, std::vector<std::string>{"BANNER revenuePaid 0.002000"});
  engine::Vector3 c[4];
  static_cast<engine::RectTransform*>(w.world.FindByPath("AdBanner/Strip")->transform())->GetWorldCorners(c);
  // The strip sits on the bottom edge and runs from the left side to the full width of the screen.
  EXPECT_FLOAT_EQ(c[0].y, 0);
  EXPECT_FLOAT_EQ(c[0].x, 0);
  EXPECT_FLOAT_EQ(c[2].x, w.world.ScreenSize().x);
  w.sim->HideBanner("b");
  w.sim->ShowBanner("b");
  w.world.Step();
  EXPECT_EQ(w.seen.size(), 1u) << "the same ad is paid once";
}

TEST(AdMediationSimulator, AShownBannerTakesANewAdEveryRefreshAndAHiddenOneWaits) {
  SimWorld w;
  w.Init();
  w.sim->CreateBanner("b", engine::AdMediation::BannerPosition::BottomCenter);
  // Shown before its ad has come, so the loaded and the revenue events both follow once it
  // arrives.
  w.sim->ShowBanner("b");
  w.world.AdvanceSeconds(0.6);
  ASSERT_EQ(w.seen.size(), 2u);
  auto* label = w.world.FindByPath("AdBanner/Strip/Creative/Label")->GetComponent<engine::Text>();
  ASSERT_NE(label, nullptr);
  const std::vector<std::string>& networks = w.sim->config().networks;
  // Each refresh draws and pays a new ad, the banner saying whose, however often it comes.
  auto refresh = [&](const char* what) {
    // Advances one refresh period and enough on top for the latency, then expects exactly one
    // loaded and one paid event. An ASSERT that fails in here leaves only this lambda, not the
    // test.
    w.seen.clear();
    w.world.AdvanceSeconds(w.sim->config().bannerRefresh + 0.6);
    ASSERT_EQ(w.seen.size(), 2u) << what;
    ASSERT_EQ(w.seen[0].rfind("BANNER loaded ", 0), 0u) << what;
    // The network is random, so its name is cut from the event and checked against the configured
    // list and the banner's label.
    const std::string network = w.seen[0].substr(std::string("BANNER loaded ").size());
    EXPECT_NE(std::find(networks.begin(), networks.end(), network), networks.end()) << what;
    EXPECT_EQ(w.seen[1], "BANNER revenuePaid 0.002000") << what;
    EXPECT_EQ(label->text(), network + " banner") << what;
  };
  refresh("first refresh");
  refresh("second refresh");
  refresh("third refresh");
  // The first ad and three refreshes.
  EXPECT_EQ(w.sim->Impressions(AdFormat::Banner), 4u);

  // A failed refresh keeps the last ad up and tries again a refresh later.
  const std::string shown = label->text();
  w.sim->FailNextLoads(AdFormat::Banner, AdErrorCode::NoFill);
  w.seen.clear();
  w.world.AdvanceSeconds(w.sim->config().bannerRefresh + 0.6);
  EXPECT_EQ(w.seen, std::vector<std::string>{"BANNER loadFailed NoFill"});
  EXPECT_EQ(label->text(), shown);
  refresh("after the failure");

  w.sim->HideBanner("b");
  w.seen.clear();
  // Two whole periods, so a refresh that was only late would be seen as well.
  w.world.AdvanceSeconds(2 * w.sim->config().bannerRefresh);
  EXPECT_TRUE(w.seen.empty()) << "a hidden banner fetches nothing";
  w.sim->ShowBanner("b");
  w.world.Step();
  EXPECT_TRUE(w.seen.empty()) << "its ad was paid for already";
  refresh("shown again");
}

TEST(AdMediationSimulator, OfflineLoadsFailWithNoNetwork) {
  SimWorld w;
  bool online = false;
  // The check holds the flag by reference, so setting it to true later changes the answer without
  // installing a new check.
  w.sim->SetOnlineCheck([&] { return online; });
  w.Init();
  w.sim->Load(AdFormat::Rewarded, "r");
  w.world.AdvanceSeconds(0.6);
  EXPECT_EQ(w.seen, std::vector<std::string>{"REWARDED loadFailed NoNetwork"});
  online = true;
  w.sim->Load(AdFormat::Rewarded, "r");
  w.world.AdvanceSeconds(0.6);
  EXPECT_TRUE(w.sim->IsReady(AdFormat::Rewarded, "r"));
}

TEST(AdMediationSimulator, AFullScreenAdKeepsTheBackKeyAndTapsFromTheGameUntilItCloses) {
  SimWorld w;
  w.Init();
  w.sim->Load(AdFormat::Rewarded, "r");
  w.world.AdvanceSeconds(0.6);
  auto& input = engine::Input::Of(w.world);
  // What a game component polling in its frame would see.
  auto backReachesGame = [&] {
    input.QueueKeyDown(engine::KeyCode::Escape);
    w.world.Step();
    const bool seen = input.GetKeyDown(engine::KeyCode::Escape);
    input.QueueKeyUp(engine::KeyCode::Escape);
    w.world.Step();
    return seen;
  };
  // Proves that the key arrives at all without an ad; otherwise the checks below could pass for
  // the wrong reason.
  ASSERT_TRUE(backReachesGame()) << "no ad: the game has the back key";

  w.sim->Show(AdFormat::Rewarded, "r");
  w.world.Step();
  EXPECT_FALSE(backReachesGame()) << "the video swallows back";
  EXPECT_TRUE(w.sim->IsShowing()) << "back before the close button leaves the video on";
  input.QueuePointerDown({10, 10});
  w.world.Step();
  EXPECT_FALSE(input.GetMouseButtonDown(0)) << "a tap on the video is not the game's";
  input.QueuePointerUp({10, 10});
  w.world.Step();

  // Past the 5 s after which a rewarded video can be closed.
  w.world.AdvanceSeconds(5.1);
  w.seen.clear();
  // Back once the close button is up closes the video, and even then, in the frame it
  // closes, the game does not see it.
  EXPECT_FALSE(backReachesGame());
  EXPECT_FALSE(w.sim->IsShowing());
  EXPECT_TRUE(w.Saw("REWARDED reward"));
  EXPECT_TRUE(w.Saw("REWARDED hidden"));
  EXPECT_TRUE(backReachesGame()) << "closed: the back key is the game's again";
}
