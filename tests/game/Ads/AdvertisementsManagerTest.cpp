/*
 * Drives the ad manager, and the two components that call it, against the simulated ad network,
 * frame by frame. A request passes from the manager to the simulator, whose answers come back on a
 * later frame as log lines, analytics events and completion callbacks. The tests pin when each
 * callback runs, when the next ad is loaded and how long retries and the interstitial cooldown
 * last. Failures are scripted on the simulator before the load or show they are meant to hit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/Ads/AdvertisementsManager.h"
#include "game/Ads/InterstitialAdTrigger.h"
#include "game/Ads/WatchVideoAdsHierarchy.h"
#include "game/Utility/Logger/GameLogger.h"
#include "tests/game/Ads/AdsTestWorld.h"

using adstest::AdsWorld;
using engine::AdErrorCode;
using engine::AdFormat;
using Cooldown = AdvertisementsManager::CooldownInterstitialData;

TEST(AdvertisementsManager, InitialisesOnItsFirstFrameAndLoadsEveryFormat) {
  AdsWorld w;
  AdvertisementsManager* m = w.MakeManager(false);
  // Adding the component alone must not reach the ad network; the work waits for the first frame.
  EXPECT_TRUE(w.sim->calls().empty());
  w.world.AdvanceSeconds(0.1);
  EXPECT_EQ(m->InterstitialAdUnitId, m->InterstitialAdUnitIdANDROID);
  EXPECT_EQ(m->BannerAdUnitId, m->BannerAdUnitIdANDROID);
  const std::vector<std::string> want = {
      "Initialize",
      "Load INTER " + m->InterstitialAdUnitId,
      "Load REWARDED " + m->RewardedAdUnitId,
      "Load APPOPEN " + m->AppOpenAdUnitId,
      "CreateBanner BANNER " + m->BannerAdUnitId,
      "SetBannerBackgroundColor BANNER " + m->BannerAdUnitId,
  };
  // The whole list is compared, so an extra, repeated or reordered call fails too.
  EXPECT_EQ(w.sim->calls(), want);
  EXPECT_TRUE(w.world.log().Contains("Interstitial loaded"));
  EXPECT_TRUE(w.world.log().Contains("Rewarded ad loaded"));
  EXPECT_TRUE(w.world.log().Contains("Banner ad loaded"));
  EXPECT_FALSE(m->IsRewardAdsAvailable());
}

TEST(AdvertisementsManager, FailedLoadsRetryAfterDoublingDelaysUpTo64Seconds) {
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    AdsWorld w;
    // Eight failures make the ninth request the first to succeed.
    w.sim->FailNextLoads(f, AdErrorCode::NoFill, 8);
    // The manager is left unstarted so that the loop below sees even its first request. Its unit
    // ids are filled in on that first frame, which is why `load` is built from the ANDROID fields.
    AdvertisementsManager* m = w.MakeManager(false);
    const std::string load =
        std::string("Load ") + engine::AdFormatName(f) + " " +
        (f == AdFormat::Interstitial ? m->InterstitialAdUnitIdANDROID : m->RewardedAdUnitIdANDROID);
    // The time of each load request, frame by frame.
    std::vector<double> at;
    int seen = 0;
    // The delays add up to 2+4+8+16+32+64+64+64 = 254 s, so 400 s only stops a run in which the
    // retries dry up.
    while (at.size() < 9 && w.world.time().timeD < 400) {
      w.world.Step();
      // `seen` carries over between frames, so each request is timed once, on the frame it
      // appears.
      for (int n = w.Calls(load); seen < n; ++seen) at.push_back(w.world.time().timeD);
    }
    ASSERT_EQ(at.size(), 9u) << engine::AdFormatName(f);
    // Each failure arrives a frame after its request; the retry follows 2^min(6, n) s later.
    const double want[] = {2, 4, 8, 16, 32, 64, 64, 64};
    // The tolerance of 0.02 s is little more than one frame of 1/60 s. From the sixth failure on,
    // the exponent is capped and the wait stays at 64 s.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(at[i + 1] - at[i], want[i] + 1.0 / 60, 0.02) << i;
    const std::string prefix = f == AdFormat::Interstitial ? "Interstitial failed to load with error code: "
                                                           : "Rewarded ad failed to load with error code: ";
    EXPECT_EQ(w.Count(prefix + "NoFill"), 8);
    // The ninth load succeeds and resets the count: the next failure waits 2 s again.
    w.world.Step();
    EXPECT_EQ(f == AdFormat::Interstitial ? m->interstitialRetryAttempt : m->rewardedRetryAttempt, 0);
  }
}

TEST(AdvertisementsManager, TheCooldownComesFromTheFirstMatchingRowOfTheProgressTable) {
  AdsWorld w;
  AdvertisementsManager* m = w.MakeManager(false);
  EXPECT_FLOAT_EQ(m->SearchCooldownInterstitial(), 20.0f) << "empty table";
  // Each row holds a name, a cooldown and the first and last progress it covers. Both ends are
  // included: 3 gives 30, while 4 and 10 give 45. Progress 5 fits both "b" and "c", and the
  // earlier row wins with 45. The row "never" runs from 12 to 11 and so matches nothing; 12 falls
  // back to 20, as do 11 and -1.
  m->_arrCooldownInterstitialDatas = {{"a", 30, 0, 3}, {"b", 45, 4, 10}, {"c", 60, 5, 8}, {"never", 99, 12, 11}};
  struct Case {
    int progress;
    float cooldown;
  };
  const Case cases[] = {{5, 45}, {3, 30}, {4, 45}, {0, 30}, {10, 45}, {11, 20}, {12, 20}, {-1, 20}};
  for (const Case& c : cases) {
    // The value changes between searches on one manager, so it has to be read at each search.
    w.progress->value = c.progress;
    EXPECT_FLOAT_EQ(m->SearchCooldownInterstitial(), c.cooldown) << c.progress;
  }
}

TEST(AdvertisementsManager, TheCooldownAnswersInterstitialRequestsAtOnce) {
  AdsWorld w;
  AdvertisementsManager* m = w.MakeManager();
  m->_arrCooldownInterstitialDatas = {{"all", 20, 0, 100}};
  m->StartInterstitialAdTimer();
  int done = 0;
  m->ShowInterstitial([&] { ++done; });
  EXPECT_EQ(done, 1) << "before ShowInterstitial returns";
  // During the cooldown the caller goes on at once and no ad is shown.
  EXPECT_EQ(w.Calls("Show INTER " + m->InterstitialAdUnitId), 0);
  // A second timer 10 s later does not move the first one's end.
  w.world.AdvanceSeconds(10);
  m->StartInterstitialAdTimer();
  // This is 20.05 s after the first timer began. Had the second call restarted the count, the flag
  // would stay set until 30 s.
  w.world.AdvanceSeconds(10.05);
  EXPECT_FALSE(m->_isSkipInterstitialAd) << "cleared 20 s after the first call";
  // Now 30.1 s have passed, beyond the point where a timer started by the second call would have
  // ended.
  w.world.AdvanceSeconds(10.05);
  EXPECT_FALSE(m->_isSkipInterstitialAd);
}

TEST(AdvertisementsManager, AnInterstitialRunsItsCallbackWhenClosedThenStartsTheCooldown) {
  AdsWorld w;
  AdvertisementsManager* m = w.MakeManager();
  int done = 0;
  m->ShowInterstitial([&] {
    ++done;
    EXPECT_FALSE(m->_isSkipInterstitialAd) << "the callback runs before the cooldown starts";
  });
  w.world.Step();
  EXPECT_EQ(done, 0);
  // The impression: one report, and the next interstitial is asked for before the close.
  EXPECT_EQ(w.analytics->Count("ad_impression"), 1);
  // One load came from start-up and the other from the impression, so the next ad is on its way
  // while this one is still open.
  EXPECT_EQ(w.Calls("Load INTER " + m->InterstitialAdUnitId), 2);
  EXPECT_TRUE(w.sim->Close());
  w.world.Step();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(m->_isSkipInterstitialAd);
  int second = 0;
  // The cooldown begun by the close answers this request, so no second impression follows.
  m->ShowInterstitial([&] { ++second; });
  EXPECT_EQ(second, 1);
  EXPECT_EQ(w.analytics->Count("ad_impression"), 1);
}

// Each completion callback is taken off before it runs: one that asks for another ad of its
// format keeps the callback it gave for that one.
TEST(AdvertisementsManager, ACompletionCallbackThatAsksForAnotherAdKeepsItsOwnCallback) {
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    AdsWorld w;
    AdvertisementsManager* m = w.MakeManager();
    int second = 0;
    auto show = [&](std::function<void()> done) {
      if (format == AdFormat::Rewarded)
        m->ShowRewardedAd(std::move(done));
      else
        m->ShowInterstitial(std::move(done));
    };
    // The outer callback runs on the first close and asks for another ad, giving the inner
    // callback. For interstitials this works because the callback runs before the cooldown starts;
    // otherwise the inner one would be called at once.
    show([&] { show([&] { ++second; }); });
    w.ShowAndClose(format);
    // Clearing the stored callback after running it, instead of before, would wipe the one just
    // stored.
    EXPECT_TRUE(format == AdFormat::Rewarded ? bool(m->_RewardedCompletedAction)
                                             : bool(m->_InterstitialCompletedAction))
        << "the second request's callback is still waiting";
    EXPECT_EQ(second, 0);
  }
}

TEST(AdvertisementsManager, ShowingWithNoAdReadyAsksForOneAndKeepsTheCallback) {
  AdsWorld w;
  // The single start-up load of each format fails. The automatic retry is 2 s away and
  // `MakeManager` runs for just 0.1 s, so neither ad is ready when asked for.
  w.sim->FailNextLoads(AdFormat::Interstitial, AdErrorCode::NoFill, 1);
  w.sim->FailNextLoads(AdFormat::Rewarded, AdErrorCode::NoFill, 1);
  AdvertisementsManager* m = w.MakeManager();
  int inter = 0, rewarded = 0;
  m->ShowInterstitial([&] { ++inter; });
  m->ShowRewardedAd([&] { ++rewarded; });
  EXPECT_EQ(w.Count("Ad not ready"), 2);
  EXPECT_EQ(inter + rewarded, 0);
  EXPECT_TRUE(m->_InterstitialCompletedAction && m->_RewardedCompletedAction);
  w.world.Step();
  // One frame is far too short for the 2 s retry, so this ad can only come from the load that the
  // failed show requested.
  EXPECT_TRUE(w.sim->IsReady(AdFormat::Interstitial, m->InterstitialAdUnitId)) << "the load asked for at once";
}

TEST(AdvertisementsManager, ADisplayFailureLoadsAgainAndLeavesTheCallbackWaiting) {
  AdsWorld w;
  AdvertisementsManager* m = w.MakeManager();
  // The failure is set after the manager has loaded, so an ad is ready and it is the display that
  // goes wrong.
  w.sim->FailNextShow(AdFormat::Rewarded, AdErrorCode::FullscreenAdDisplayFailed);
  int done = 0;
  const int loadsBefore = w.Calls("Load REWARDED " + m->RewardedAdUnitId);
  m->ShowRewardedAd([&] { ++done; });
  w.world.Step();
  EXPECT_TRUE(w.world.log().Contains("Rewarded ad failed to display with error code: FullscreenAdDisplayFailed"));
  EXPECT_EQ(w.Calls("Load REWARDED " + m->RewardedAdUnitId), loadsBefore + 1);
  // A failed display reloads straight away and does not lengthen the wait after failed loads.
  EXPECT_EQ(m->rewardedRetryAttempt, 0);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(m->_RewardedCompletedAction);
  EXPECT_EQ(w.analytics->Count("ad_impression"), 0);
}

TEST(AdvertisementsManager, ARewardedVideoRunsItsCallbackOnCloseEvenWhenLeftEarly) {
  for (bool early : {false, true}) {
    AdsWorld w;
    AdvertisementsManager* m = w.MakeManager();
    int done = 0;
    m->ShowRewardedAd([&] { ++done; });
    w.ShowAndClose(AdFormat::Rewarded, early);
    EXPECT_EQ(done, 1) << early;
    EXPECT_FALSE(m->_RewardedCompletedAction);
    // The reward is logged only when the video ran its time, yet the completion callback runs
    // either way. Code that hands out the prize from that callback also does so for a video left
    // early.
    EXPECT_EQ(w.Count("Rewarded ad received reward"), early ? 0 : 1);
    EXPECT_EQ(w.Count("Rewarded ad dismissed"), 1);
    EXPECT_EQ(w.Count("Rewarded ad displayed"), 1);
  }
}

TEST(AdvertisementsManager, EachPaidImpressionIsReportedOnceWithSixParametersInOrder) {
  AdsWorld w;
  AdvertisementsManager* m = w.MakeManager();
  // A null callback is accepted by both kinds of show, and the impression is reported all the
  // same.
  m->ShowRewardedAd(nullptr);
  w.ShowAndClose(AdFormat::Rewarded);
  m->VisibleBanner(true);
  w.world.Step();
  m->ShowInterstitial(nullptr);
  w.ShowAndClose(AdFormat::Interstitial);
  ASSERT_EQ(w.analytics->Count("ad_impression"), 3);
  std::vector<std::string> formats;
  for (const auto& e : w.analytics->events()) {
    if (e.name != "ad_impression") continue;
    // The count is asserted first because the checks below index into the parameters.
    ASSERT_EQ(e.params.size(), 6u);
    const char* names[] = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(e.params[i].name, names[i]);
    EXPECT_EQ(e.params[0].text, "AppLovin");
    EXPECT_FALSE(e.params[1].text.empty());
    EXPECT_TRUE(e.params[4].isNumber);
    // The simulator pays the same amount for all three formats shown here.
    EXPECT_DOUBLE_EQ(e.params[4].number, 0.002);
    EXPECT_EQ(e.params[5].text, "USD");
    for (int i : {0, 1, 2, 3, 5}) EXPECT_FALSE(e.params[i].isNumber);
    formats.push_back(e.params[3].text);
  }
  // The order follows the requests above: the rewarded video, then the banner once it is visible,
  // then the interstitial.
  EXPECT_EQ(formats, (std::vector<std::string>{"REWARDED", "BANNER", "INTER"}));
  EXPECT_EQ(w.analytics->events().back().params[2].text, m->InterstitialAdUnitId);
  EXPECT_TRUE(w.world.log().Contains("Revenue: 0.002"));
  EXPECT_TRUE(w.world.log().Contains("Ad Unit ID: " + m->BannerAdUnitId));
  EXPECT_TRUE(w.world.log().Contains("Banner ad revenue paid"));
  EXPECT_TRUE(w.world.log().Contains("Show Banner"));
}

TEST(AdvertisementsManager, AppOpenAdsShowWithoutAReportAndReloadASecondLater) {
  AdsWorld w;
  AdvertisementsManager* m = w.MakeManager();
  const std::string load = "Load APPOPEN " + m->AppOpenAdUnitId;
  EXPECT_EQ(w.Calls(load), 1);
  m->ShowAppOpenAd();
  EXPECT_EQ(w.Calls("Show APPOPEN " + m->AppOpenAdUnitId), 1);
  // Scripted after start-up, so that it hits the reload and not the first load.
  w.sim->FailNextLoads(AdFormat::AppOpen, AdErrorCode::NoFill, 1);  // the reload finds none
  w.world.AdvanceSeconds(0.9);
  EXPECT_EQ(w.Calls(load), 1);
  // By now 1.1 s have passed since the show, and the reload comes while the ad is still open.
  w.world.AdvanceSeconds(0.2);
  EXPECT_EQ(w.Calls(load), 2);
  EXPECT_TRUE(w.sim->Close());
  w.world.Step();
  // The simulator counted the impression, but the manager sends no analytics event for this
  // format.
  EXPECT_EQ(w.sim->Impressions(AdFormat::AppOpen), 1u);
  EXPECT_EQ(w.analytics->Count("ad_impression"), 0);
  // None ready: only a load, and failed app-open loads are not retried.
  w.world.AdvanceSeconds(70);
  // 70 s is longer than the longest retry delay of 64 s, so a retry like that of the other formats
  // would have shown by now.
  EXPECT_EQ(w.Calls(load), 2);
  m->ShowAppOpenAd();
  EXPECT_EQ(w.Calls("Show APPOPEN " + m->AppOpenAdUnitId), 1);
  EXPECT_EQ(w.Calls(load), 3);
}

TEST(InterstitialAdTrigger, StartsTheCooldownOrSaysThereIsNoManager) {
  AdsWorld w;
  GameLogger::SetEnabled(true);  // the accessor reports through the development log
  auto* trigger = w.world.CreateGameObject("Trigger")->AddComponent<InterstitialAdTrigger>();
  trigger->_Inspector_TriggerInterstitialAdTimer();
  EXPECT_TRUE(w.world.log().Contains("AdvertisementsManager Not Found In Hierarchy"));
  EXPECT_TRUE(w.world.log().Contains("AdvertisementsManager instance is null. Cannot start interstitial ad timer."));
  AdvertisementsManager* m = w.MakeManager();
  // The same trigger works once a manager exists, so the failed lookup before it is not
  // remembered.
  trigger->_Inspector_TriggerInterstitialAdTimer();
  EXPECT_TRUE(m->_isSkipInterstitialAd);
}

TEST(WatchVideoAdsHierarchy, RunsTheFinishListWhenTheVideoCloses) {
  for (bool rewarded : {true, false}) {
    AdsWorld w;
    w.MakeManager();
    auto* watch = w.world.CreateGameObject("Watch")->AddComponent<WatchVideoAdsHierarchy>();
    // This flag picks the format; both formats lead to the same finish list.
    watch->_isRewardVideo = rewarded;
    int finished = 0;
    watch->onFinishWatchVideoEvent.AddListener([&] { ++finished; });
    watch->OnWatchVideo();
    // Opening the ad is not enough: the list waits for the close.
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(w.sim->showingFormat(), rewarded ? AdFormat::Rewarded : AdFormat::Interstitial);
    w.ShowAndClose(rewarded ? AdFormat::Rewarded : AdFormat::Interstitial);
    EXPECT_EQ(finished, 1) << rewarded;
  }
}

// A rewarded video that cannot play tells the player through the failed list; one that
// plays and closes does not, and an interstitial never does.
TEST(WatchVideoAdsHierarchy, RunsTheFailedListOnlyWhenTheRewardedVideoCannotPlay) {
  enum class Case { Plays, NotLoaded, Offline, DisplayFails, NoManager };
  struct Row {
    const char* name;
    Case kind;
    bool rewarded;
    int finished, failed;
  };
  // The last two numbers are the expected runs of the finish list and the failed list. The final
  // row gets neither, since an interstitial with nothing loaded just leaves its callback waiting.
  const Row rows[] = {
      {"plays and closes", Case::Plays, true, 1, 0},  {"nothing loaded", Case::NotLoaded, true, 0, 1},
      {"offline", Case::Offline, true, 0, 1},         {"display fails", Case::DisplayFails, true, 0, 1},
      {"no ad manager", Case::NoManager, true, 0, 1}, {"interstitial not loaded", Case::NotLoaded, false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AdsWorld w;
    const AdFormat format = row.rewarded ? AdFormat::Rewarded : AdFormat::Interstitial;
    // 100 failures are more than enough to cover the start-up load, the load asked for by the show
    // and any retries within the test.
    if (row.kind == Case::NotLoaded) w.sim->FailNextLoads(format, AdErrorCode::NoFill, 100);
    // The check is set before the manager starts, so its first loads already find the network
    // offline.
    if (row.kind == Case::Offline) w.sim->SetOnlineCheck([] { return false; });
    if (row.kind != Case::NoManager) w.MakeManager();
    // This has to follow a successful load, or the row would test an unloaded video instead.
    if (row.kind == Case::DisplayFails) w.sim->FailNextShow(format, AdErrorCode::FullscreenAdDisplayFailed);
    auto* watch = w.world.CreateGameObject("Watch")->AddComponent<WatchVideoAdsHierarchy>();
    watch->_isRewardVideo = row.rewarded;
    int finished = 0, failed = 0;
    watch->onFinishWatchVideoEvent.AddListener([&] { ++finished; });
    watch->onFailedWatchVideoEvent.AddListener([&] { ++failed; });
    watch->OnWatchVideo();
    if (row.kind == Case::Plays)
      w.ShowAndClose(format);
    else
      w.world.AdvanceSeconds(0.5);
    EXPECT_EQ(finished, row.finished);
    EXPECT_EQ(failed, row.failed);
    // A later video that plays does not tell the old failure again.
    if (row.kind == Case::DisplayFails) {
      // The pause lets the reload after the failed display arrive, so the second request finds an
      // ad ready. `finished` then reaches 1 and not 2: the callback kept from the failed request
      // does not run as well.
      w.world.AdvanceSeconds(0.5);
      watch->OnWatchVideo();
      w.ShowAndClose(format);
      EXPECT_EQ(failed, 1);
      EXPECT_EQ(finished, 1);
    }
  }
}
