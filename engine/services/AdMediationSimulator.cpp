#include "engine/services/AdMediationSimulator.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// Load failures the simulator picks from when the failure rate strikes.
constexpr AdErrorCode kLoadErrors[] = {AdErrorCode::NetworkError, AdErrorCode::NetworkTimeout,
                                       AdErrorCode::AdLoadFailed};
constexpr double kEpsilon = 1e-9;
}  // namespace

AdMediationSimulator::AdMediationSimulator(World& world, AdSimulatorConfig config, uint32_t fallbackSeed)
    : world_(world),
      config_(std::move(config)),
      rng_(config_.seed.value_or(fallbackSeed)),
      self_(std::make_shared<AdMediationSimulator*>(this)) {
  if (config_.networks.empty()) config_.networks = AdSimulatorConfig{}.networks;
  std::weak_ptr<AdMediationSimulator*> weak = self_;
  world_.AddPhaseHook(FramePhase::Input, [weak] {
    if (auto self = weak.lock()) (*self)->Tick();
  });
}

AdMediationSimulator::~AdMediationSimulator() { *self_ = nullptr; }

double AdMediationSimulator::Now() const { return world_.time().realtimeD; }

void AdMediationSimulator::After(double seconds, std::function<void()> fn) {
  timers_.push_back({Now() + std::max(0.0, seconds), ++timerSeq_, std::move(fn)});
}

void AdMediationSimulator::Record(const std::string& what, AdFormat format, const std::string& unit) {
  calls_.push_back(what + " " + AdFormatName(format) + " " + unit);
}

double AdMediationSimulator::CloseDelay(AdFormat format) const {
  return format == AdFormat::Rewarded ? config_.rewardedCloseDelay : config_.interstitialCloseDelay;
}

void AdMediationSimulator::Initialize() {
  calls_.push_back("Initialize");
  if (initialized_) {
    Queue([this] { initialized.Raise(); });
    return;
  }
  if (initializing_) return;
  initializing_ = true;
  After(config_.latency, [this] {
    initialized_ = true;
    initializing_ = false;
    initialized.Raise();
  });
}

void AdMediationSimulator::Load(AdFormat format, const std::string& adUnitId) {
  Record("Load", format, adUnitId);
  if (format == AdFormat::Banner) {
    LoadBanner(adUnitId);
    return;
  }
  auto fail = [this, format, adUnitId](AdErrorCode code) {
    Queue([this, format, adUnitId, code] { events(format).loadFailed.Raise(adUnitId, AdError{code, {}}); });
  };
  if (!initialized_) return fail(AdErrorCode::SdkNotInitialized);
  if (adUnitId.empty()) return fail(AdErrorCode::InvalidAdUnitId);
  Slot& slot = slots_[{static_cast<int>(format), adUnitId}];
  if (slot.state != Slot::State::Empty) return;  // a load is under way, or an ad waits
  slot.state = Slot::State::Loading;
  After(config_.latency, [this, format, adUnitId] { AnswerLoad(format, adUnitId); });
}

bool AdMediationSimulator::DrawLoad(AdFormat format, const std::string& unit, AdInfo& info, AdError& error) {
  auto& forced = forcedLoadFailures_[static_cast<int>(format)];
  if (!forced.empty()) {
    error.code = forced.front();
    forced.pop_front();
    return false;
  }
  if (online_ && !online_()) {
    error.code = AdErrorCode::NoNetwork;
    return false;
  }
  std::uniform_real_distribution<double> share(0.0, 1.0);
  if (share(rng_) < config_.fail) {
    error.code = kLoadErrors[std::uniform_int_distribution<size_t>(0, std::size(kLoadErrors) - 1)(rng_)];
    return false;
  }
  if (share(rng_) >= config_.fill) {
    error.code = AdErrorCode::NoFill;
    return false;
  }
  info.adUnitIdentifier = unit;
  info.adFormat = AdFormatName(format);
  info.networkName = config_.networks[std::uniform_int_distribution<size_t>(0, config_.networks.size() - 1)(rng_)];
  info.revenue = config_.revenue;
  return true;
}

void AdMediationSimulator::AnswerLoad(AdFormat format, const std::string& unit) {
  Slot& slot = slots_[{static_cast<int>(format), unit}];
  AdInfo info;
  AdError error;
  if (DrawLoad(format, unit, info, error)) {
    slot.state = Slot::State::Ready;
    slot.info = info;
    events(format).loaded.Raise(unit, info);
  } else {
    slot.state = Slot::State::Empty;
    events(format).loadFailed.Raise(unit, error);
  }
}

bool AdMediationSimulator::IsReady(AdFormat format, const std::string& adUnitId) const {
  auto it = slots_.find({static_cast<int>(format), adUnitId});
  return it != slots_.end() && it->second.state == Slot::State::Ready;
}

void AdMediationSimulator::Show(AdFormat format, const std::string& adUnitId) {
  Record("Show", format, adUnitId);
  auto failDisplay = [this, format, adUnitId](AdErrorCode code, AdInfo info) {
    Queue([this, format, adUnitId, code, info] {
      events(format).displayFailed.Raise(adUnitId, AdError{code, {}}, info);
    });
  };
  if (format == AdFormat::Banner) return ShowBanner(adUnitId);
  if (!initialized_) return failDisplay(AdErrorCode::SdkNotInitialized, {});
  if (showing_) return failDisplay(AdErrorCode::FullscreenAdAlreadyShowing, {});
  auto it = slots_.find({static_cast<int>(format), adUnitId});
  if (it == slots_.end() || it->second.state != Slot::State::Ready)
    return failDisplay(AdErrorCode::FullscreenAdNotReady, {});
  // Showing uses the ad up, whether or not it makes it to the screen.
  const AdInfo info = it->second.info;
  it->second = Slot{};
  auto& forced = forcedShowFailures_[static_cast<int>(format)];
  if (!forced.empty()) {
    const AdErrorCode code = forced.front();
    forced.pop_front();
    return failDisplay(code, info);
  }
  if (std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < config_.fail)
    return failDisplay(AdErrorCode::FullscreenAdDisplayFailed, info);

  std::weak_ptr<AdMediationSimulator*> weak = self_;
  auto onClose = [weak] {
    if (auto self = weak.lock(); self && *self) (*self)->Close();
  };
  auto onClick = [weak] {
    if (auto self = weak.lock(); self && *self) (*self)->ClickAd();
  };
  showing_ = Showing{format, adUnitId, info, Now(),
                     std::make_unique<AdOverlay>(world_, format, info, CloseDelay(format), onClose, onClick)};
  ++impressions_[static_cast<int>(format)];
  Queue([this, format, adUnitId, info] {
    events(format).displayed.Raise(adUnitId, info);
    events(format).revenuePaid.Raise(adUnitId, info);
  });
}

std::optional<AdFormat> AdMediationSimulator::showingFormat() const {
  if (!showing_) return std::nullopt;
  return showing_->format;
}

bool AdMediationSimulator::CanClose() const {
  return showing_ && Now() - showing_->shownAt + kEpsilon >= CloseDelay(showing_->format);
}

bool AdMediationSimulator::Close() {
  if (!CanClose()) return false;
  Finish(/*earned*/ true);
  return true;
}

bool AdMediationSimulator::Dismiss() {
  if (!showing_) return false;
  Finish(CanClose());
  return true;
}

void AdMediationSimulator::Finish(bool earned) {
  Showing done = std::move(*showing_);
  showing_.reset();
  done.overlay->Remove();
  calls_.push_back(std::string("Closed ") + AdFormatName(done.format) + " " + done.unit);
  Queue([this, format = done.format, unit = done.unit, info = done.info, earned] {
    if (format == AdFormat::Rewarded && earned) events(format).receivedReward.Raise(unit, info);
    events(format).hidden.Raise(unit, info);
  });
}

bool AdMediationSimulator::ClickAd() {
  if (!showing_) return false;
  Queue([this, format = showing_->format, unit = showing_->unit, info = showing_->info] {
    events(format).clicked.Raise(unit, info);
  });
  return true;
}

void AdMediationSimulator::FailNextLoads(AdFormat format, AdErrorCode code, int count) {
  for (int i = 0; i < count; ++i) forcedLoadFailures_[static_cast<int>(format)].push_back(code);
}

void AdMediationSimulator::FailNextShow(AdFormat format, AdErrorCode code) {
  forcedShowFailures_[static_cast<int>(format)].push_back(code);
}

// --- banner

void AdMediationSimulator::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  Record("CreateBanner", AdFormat::Banner, adUnitId);
  Banner& b = banners_[adUnitId];
  if (!b.view) {
    std::weak_ptr<AdMediationSimulator*> weak = self_;
    b.view = std::make_unique<AdBannerView>(world_, position == BannerPosition::TopCenter, [weak, adUnitId] {
      auto self = weak.lock();
      if (!self || !*self) return;
      AdMediationSimulator& sim = **self;
      auto it = sim.banners_.find(adUnitId);
      if (it == sim.banners_.end() || !it->second.ad) return;
      sim.Queue([&sim, adUnitId, info = *it->second.ad] {
        sim.events(AdFormat::Banner).clicked.Raise(adUnitId, info);
      });
    });
  }
  LoadBanner(adUnitId);
}

void AdMediationSimulator::LoadBanner(const std::string& unit) {
  auto it = banners_.find(unit);
  if (it == banners_.end() || it->second.loading) return;
  if (!initialized_) {
    Queue([this, unit] { events(AdFormat::Banner).loadFailed.Raise(unit, AdError{AdErrorCode::SdkNotInitialized, {}}); });
    return;
  }
  it->second.loading = true;
  After(config_.latency, [this, unit] {
    Banner& b = banners_[unit];
    b.loading = false;
    AdInfo info;
    AdError error;
    if (!DrawLoad(AdFormat::Banner, unit, info, error)) {
      events(AdFormat::Banner).loadFailed.Raise(unit, error);
      // The SDK keeps trying on its own; the game does not retry banners.
      ScheduleBannerRefresh(unit);
      return;
    }
    b.ad = info;
    b.paidForAd = false;
    if (b.view) b.view->SetAd(info.networkName);
    events(AdFormat::Banner).loaded.Raise(unit, info);
    if (b.visible) PayBanner(unit);
    ScheduleBannerRefresh(unit);
  });
}

void AdMediationSimulator::PayBanner(const std::string& unit) {
  Banner& b = banners_[unit];
  if (!b.ad || b.paidForAd) return;
  b.paidForAd = true;
  ++impressions_[static_cast<int>(AdFormat::Banner)];
  Queue([this, unit, info = *b.ad] { events(AdFormat::Banner).revenuePaid.Raise(unit, info); });
}

void AdMediationSimulator::ScheduleBannerRefresh(const std::string& unit) {
  const int generation = ++banners_[unit].refreshGeneration;
  After(config_.bannerRefresh, [this, unit, generation] {
    Banner& b = banners_[unit];
    // Only a shown banner fetches new ads, and only the latest schedule counts.
    if (generation == b.refreshGeneration && b.visible) LoadBanner(unit);
  });
}

void AdMediationSimulator::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
  Record("SetBannerBackgroundColor", AdFormat::Banner, adUnitId);
  auto it = banners_.find(adUnitId);
  if (it != banners_.end() && it->second.view) it->second.view->SetBackground(color);
}

void AdMediationSimulator::ShowBanner(const std::string& adUnitId) {
  Record("ShowBanner", AdFormat::Banner, adUnitId);
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) return;  // never created: the SDK ignores it
  Banner& b = it->second;
  const bool wasVisible = b.visible;
  b.visible = true;
  if (b.view) b.view->SetVisible(true);
  PayBanner(adUnitId);
  if (!wasVisible && !b.loading && !b.ad) LoadBanner(adUnitId);
  else if (!wasVisible) ScheduleBannerRefresh(adUnitId);
}

void AdMediationSimulator::HideBanner(const std::string& adUnitId) {
  Record("HideBanner", AdFormat::Banner, adUnitId);
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) return;
  it->second.visible = false;
  if (it->second.view) it->second.view->SetVisible(false);
}

bool AdMediationSimulator::IsBannerVisible(const std::string& adUnitId) const {
  auto it = banners_.find(adUnitId);
  return it != banners_.end() && it->second.visible;
}

// --- the frame

void AdMediationSimulator::Tick() {
  const double now = Now();
  // Timers in due order; a timer may add others, which wait for a later frame.
  std::vector<Timer> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->due <= now + kEpsilon) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& t : due) t.run();
  if (showing_ && showing_->overlay) showing_->overlay->Update(now - showing_->shownAt);
  // The back key belongs to the ad while it shows: it closes it once the close button is
  // up (as on a phone), and reaches nothing else either way.
  if (showing_ && Input::Of(world_).GetKeyDownUnblocked(KeyCode::Escape)) Close();
  // Events queued before this point go out now; those their handlers cause, next frame.
  std::vector<std::function<void()>> batch;
  batch.swap(queue_);
  for (auto& fn : batch) fn();
}

}  // namespace engine
