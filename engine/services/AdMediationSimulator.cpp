/*
 * Plays the part of an ad network inside the frame loop, with outcomes drawn from a seeded
 * generator. Calls change state and then arm a timer or queue a delivery; event handlers run only
 * from Tick, which the world calls in its input phase. Timers answer loads and initialisation and
 * raise those events directly, while the results of other calls wait in one of two delivery lists.
 * Full-screen ads are kept per format and unit and showing one uses it up; banners are kept per
 * unit and refresh themselves while visible.
 */
#include "engine/services/AdMediationSimulator.h"

#include <algorithm>

#include "engine/core/UniformDraw.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// Load failures the simulator picks from when the failure rate strikes.
constexpr AdErrorCode kLoadErrors[] = {AdErrorCode::NetworkError, AdErrorCode::NetworkTimeout,
                                       AdErrorCode::AdLoadFailed};
// Slack in seconds, so that rounding in clock sums does not hold a timer or the close button back
// a frame.
constexpr double kEpsilon = 1e-9;
}  // namespace

AdMediationSimulator::AdMediationSimulator(World& world, AdSimulatorConfig config, uint32_t fallbackSeed)
    : world_(world),
      config_(std::move(config)),
      rng_(config_.seed.value_or(fallbackSeed)),
      self_(std::make_shared<AdMediationSimulator*>(this)) {
  // DrawLoad picks an index up to size() - 1, which would wrap around on an empty list.
  if (config_.networks.empty()) config_.networks = AdSimulatorConfig{}.networks;
  KeepRoom(drawn_);
  // The hook holds only a weak pointer, so it neither keeps the simulator alive nor calls it once
  // self_ is gone.
  std::weak_ptr<AdMediationSimulator*> weak = self_;
  world_.AddPhaseHook(FramePhase::Input, [weak] {
    if (auto self = weak.lock()) (*self)->Tick();
  });
}

// Overlay and banner callbacks test this pointer as well as the lock, so one that fires during
// teardown does nothing.
AdMediationSimulator::~AdMediationSimulator() { *self_ = nullptr; }

double AdMediationSimulator::Now() const { return world_.time().realtimeD; }

AdMediationSimulator::Timer& AdMediationSimulator::After(double seconds, Timer::Kind kind, AdFormat format,
                                                         const std::string& unit) {
  // Reuses a timer that has run before growing the list. A reused one still holds old values, so
  // every field is set again, and a negative delay counts as zero.
  auto free = std::find_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.armed; });
  Timer& t = free != timers_.end() ? *free : timers_.emplace_back();
  t.kind = kind;
  t.armed = true;
  t.due = Now() + std::max(0.0, seconds);
  // Arming order, which Tick uses to break ties between equal due times.
  t.seq = ++timerSeq_;
  t.format = format;
  t.unit = unit;
  t.generation = 0;
  return t;
}

AdMediationSimulator::Delivery& AdMediationSimulator::Queue(Delivery::Kind kind, AdFormat format,
                                                            const std::string& unit) {
  DeliveryList& list = deliveries_[filling_];
  // Items past `count` are leftovers from earlier frames and are reused together with their
  // strings; a new one is made only when none is left.
  if (list.count == list.items.size()) KeepRoom(list.items.emplace_back().info);
  Delivery& d = list.items[list.count++];
  d.kind = kind;
  d.format = format;
  d.unit = unit;
  // Wipes what the last use left behind, since callers fill in only the fields their kind needs.
  // They do so through the returned reference right away, before anything else is queued.
  d.info.adUnitIdentifier.clear();
  d.info.adFormat.clear();
  d.info.networkName.clear();
  d.info.revenue = 0;
  d.code = AdErrorCode::Unspecified;
  d.earned = false;
  return d;
}

// Reserves space for the longest configured network name, so copying any of them in later need not
// grow the string.
void AdMediationSimulator::KeepRoom(AdInfo& info) const {
  size_t longest = 0;
  for (const std::string& n : config_.networks) longest = std::max(longest, n.size());
  info.networkName.reserve(longest);
}

void AdMediationSimulator::Record(const std::string& what, AdFormat format, const std::string& unit) {
  calls_.push_back(what + " " + AdFormatName(format) + " " + unit);
}

double AdMediationSimulator::CloseDelay(AdFormat format) const {
  // App-open ads share the interstitial delay.
  return format == AdFormat::Rewarded ? config_.rewardedCloseDelay : config_.interstitialCloseDelay;
}

void AdMediationSimulator::Initialize() {
  calls_.push_back("Initialize");
  // A repeated call once ready is answered with another event; one made while starting up is
  // dropped, because the pending timer will raise the event anyway.
  if (initialized_) {
    Queue(Delivery::Kind::Initialized);
    return;
  }
  if (initializing_) return;
  initializing_ = true;
  After(config_.latency, Timer::Kind::Initialize);
}

void AdMediationSimulator::Load(AdFormat format, const std::string& adUnitId) {
  Record("Load", format, adUnitId);
  // The call has been logged already, and banners have their own state and rules, so they leave
  // before the slot checks.
  if (format == AdFormat::Banner) {
    LoadBanner(adUnitId);
    return;
  }
  auto fail = [this, format, &adUnitId](AdErrorCode code) {
    Queue(Delivery::Kind::LoadFailed, format, adUnitId).code = code;
  };
  if (!initialized_) return fail(AdErrorCode::SdkNotInitialized);
  if (adUnitId.empty()) return fail(AdErrorCode::InvalidAdUnitId);
  Slot& slot = slots_[{static_cast<int>(format), adUnitId}];
  // A repeated load gets no event of its own: the first one's answer serves both, and a waiting ad
  // is kept.
  if (slot.state != Slot::State::Empty) return;  // a load is under way, or an ad waits
  slot.state = Slot::State::Loading;
  After(config_.latency, Timer::Kind::AnswerLoad, format, adUnitId);
}

bool AdMediationSimulator::DrawLoad(AdFormat format, const std::string& unit, AdInfo& info, AdError& error) {
  // Scripted failures come first and draw no random number, so forcing one leaves the seeded
  // sequence where it was. They are taken when a load is answered, so one added while a load is
  // pending still hits it.
  auto& forced = forcedLoadFailures_[static_cast<int>(format)];
  if (!forced.empty()) {
    error.code = forced.front();
    forced.pop_front();
    return false;
  }
  // With no `online_` function set, the device counts as online.
  if (online_ && !online_()) {
    error.code = AdErrorCode::NoNetwork;
    return false;
  }
  if (draw::UnitDouble(rng_) < config_.fail) {
    error.code = kLoadErrors[draw::Between<size_t>(rng_, 0, std::size(kLoadErrors) - 1)];
    return false;
  }
  // A separate draw from the failure one above. With fail 0.2 and fill 0.9, draws of 0.5 and 0.95
  // pass the first test and end here as NoFill.
  if (draw::UnitDouble(rng_) >= config_.fill) {
    error.code = AdErrorCode::NoFill;
    return false;
  }
  info.adUnitIdentifier = unit;
  info.adFormat = AdFormatName(format);
  info.networkName = config_.networks[draw::Between<size_t>(rng_, 0, config_.networks.size() - 1)];
  info.revenue = config_.revenue;
  return true;
}

void AdMediationSimulator::AnswerLoad(AdFormat format, const std::string& unit) {
  Slot& slot = slots_[{static_cast<int>(format), unit}];
  AdError error;
  if (DrawLoad(format, unit, drawn_, error)) {
    // The state is settled before the event goes out, so a loaded handler can call Show at once,
    // and a loadFailed handler can call Load again without being taken for a repeat.
    slot.state = Slot::State::Ready;
    slot.info = drawn_;
    // Loads are answered only in timers, one at a time: nothing draws over `drawn_` while
    // its handlers run.
    events(format).loaded.Raise(unit, drawn_);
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
  auto failDisplay = [this, format, &adUnitId](AdErrorCode code, const AdInfo& info) {
    Delivery& d = Queue(Delivery::Kind::DisplayFailed, format, adUnitId);
    d.code = code;
    d.info = info;
  };
  if (format == AdFormat::Banner) return ShowBanner(adUnitId);
  if (!initialized_) return failDisplay(AdErrorCode::SdkNotInitialized, {});
  // One full-screen ad at a time, whatever its format; this refusal leaves the requested ad in its
  // slot.
  if (showing_) return failDisplay(AdErrorCode::FullscreenAdAlreadyShowing, {});
  auto it = slots_.find({static_cast<int>(format), adUnitId});
  if (it == slots_.end() || it->second.state != Slot::State::Ready)
    return failDisplay(AdErrorCode::FullscreenAdNotReady, {});
  // Showing uses the ad up, whether or not it makes it to the screen.
  const AdInfo info = it->second.info;
  // `info` had to be copied first, as this wipes it. From here on even a failed display needs a
  // new Load.
  it->second = Slot{};
  auto& forced = forcedShowFailures_[static_cast<int>(format)];
  if (!forced.empty()) {
    const AdErrorCode code = forced.front();
    forced.pop_front();
    return failDisplay(code, info);
  }
  if (draw::UnitDouble(rng_) < config_.fail) return failDisplay(AdErrorCode::FullscreenAdDisplayFailed, info);

  // The overlay's buttons reach the simulator through a weak pointer, as the banner's click does.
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
  // Impressions are counted now, but displayed and revenuePaid are raised when Tick delivers this.
  Queue(Delivery::Kind::Shown, format, adUnitId).info = info;
}

std::optional<AdFormat> AdMediationSimulator::showingFormat() const {
  if (!showing_) return std::nullopt;
  return showing_->format;
}

bool AdMediationSimulator::CanClose() const {
  // With a delay of 5 s and an ad shown at 10 s, a clock of 14.9999999995 already counts as 15.
  return showing_ && Now() - showing_->shownAt + kEpsilon >= CloseDelay(showing_->format);
}

bool AdMediationSimulator::Close() {
  if (!CanClose()) return false;
  // CanClose has just held, so the full delay was watched.
  Finish(/*earned*/ true);
  return true;
}

bool AdMediationSimulator::Dismiss() {
  if (!showing_) return false;
  // Unlike Close this works at any time: a rewarded ad with a 5 s delay dismissed after 3 s is
  // hidden without a reward.
  Finish(CanClose());
  return true;
}

void AdMediationSimulator::Finish(bool earned) {
  // Needs showing_ to be set. The ad is moved out and showing_ cleared first, so the simulator is
  // free for another Show before the hidden event is delivered.
  Showing done = std::move(*showing_);
  showing_.reset();
  done.overlay->Remove();
  calls_.push_back(std::string("Closed ") + AdFormatName(done.format) + " " + done.unit);
  Delivery& d = Queue(Delivery::Kind::Closed, done.format, done.unit);
  d.info = done.info;
  d.earned = earned;
}

bool AdMediationSimulator::ClickAd() {
  if (!showing_) return false;
  Queue(Delivery::Kind::Clicked, showing_->format, showing_->unit).info = showing_->info;
  return true;
}

void AdMediationSimulator::FailNextLoads(AdFormat format, AdErrorCode code, int count) {
  // Used up one per answered load, oldest first; a count of zero or less adds nothing.
  for (int i = 0; i < count; ++i) forcedLoadFailures_[static_cast<int>(format)].push_back(code);
}

void AdMediationSimulator::FailNextShow(AdFormat format, AdErrorCode code) {
  // Taken only by a Show that finds a ready ad, so a not-ready refusal does not use it up.
  forcedShowFailures_[static_cast<int>(format)].push_back(code);
}

// --- banner

void AdMediationSimulator::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  Record("CreateBanner", AdFormat::Banner, adUnitId);
  Banner& b = banners_[adUnitId];
  // A second call for the same unit keeps the existing view, and with it the first position, but
  // still asks for a load.
  if (!b.view) {
    std::weak_ptr<AdMediationSimulator*> weak = self_;
    b.view = std::make_unique<AdBannerView>(world_, position == BannerPosition::TopCenter, [weak, adUnitId] {
      auto self = weak.lock();
      if (!self || !*self) return;
      AdMediationSimulator& sim = **self;
      // Looked up at click time, since refreshes replace the ad; a tap before any ad has loaded is
      // dropped.
      auto it = sim.banners_.find(adUnitId);
      if (it == sim.banners_.end() || !it->second.ad) return;
      sim.Queue(Delivery::Kind::Clicked, AdFormat::Banner, adUnitId).info = *it->second.ad;
    });
  }
  LoadBanner(adUnitId);
}

void AdMediationSimulator::LoadBanner(const std::string& unit) {
  auto it = banners_.find(unit);
  // A unit never created is ignored without an event. An ad already on display does not stop a
  // load, which is how refreshes replace it.
  if (it == banners_.end() || it->second.loading) return;
  if (!initialized_) {
    Queue(Delivery::Kind::LoadFailed, AdFormat::Banner, unit).code = AdErrorCode::SdkNotInitialized;
    return;
  }
  it->second.loading = true;
  After(config_.latency, Timer::Kind::LoadBanner, AdFormat::Banner, unit);
}

void AdMediationSimulator::AnswerBannerLoad(const std::string& unit) {
  Banner& b = banners_[unit];
  // Cleared before any handler runs, so that a handler may ask for the next load.
  b.loading = false;
  AdError error;
  if (!DrawLoad(AdFormat::Banner, unit, drawn_, error)) {
    events(AdFormat::Banner).loadFailed.Raise(unit, error);
    // The SDK keeps trying on its own; the game does not retry banners.
    ScheduleBannerRefresh(unit);
    return;
  }
  // Copied over the last ad in place: a refresh allocates nothing.
  if (!b.ad) KeepRoom(b.ad.emplace());
  *b.ad = drawn_;
  // A new ad is a new impression. A loaded handler that calls ShowBanner pays for it there, and
  // this flag keeps the PayBanner below from paying again.
  b.paidForAd = false;
  if (b.view) b.view->SetAd(b.ad->networkName);
  events(AdFormat::Banner).loaded.Raise(unit, *b.ad);
  if (b.visible) PayBanner(unit);
  ScheduleBannerRefresh(unit);
}

void AdMediationSimulator::PayBanner(const std::string& unit) {
  Banner& b = banners_[unit];
  // Hiding and showing the banner again does not pay twice for one ad.
  if (!b.ad || b.paidForAd) return;
  b.paidForAd = true;
  ++impressions_[static_cast<int>(AdFormat::Banner)];
  Queue(Delivery::Kind::RevenuePaid, AdFormat::Banner, unit).info = *b.ad;
}

void AdMediationSimulator::ScheduleBannerRefresh(const std::string& unit) {
  // Earlier refresh timers stay armed but carry an older number: after a schedule numbered 3 is
  // followed by 4, timer 3 runs and does nothing.
  const int generation = ++banners_[unit].refreshGeneration;
  After(config_.bannerRefresh, Timer::Kind::RefreshBanner, AdFormat::Banner, unit).generation = generation;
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
  // Coming back into view restarts the refresh cycle, because a refresh timer that ran while the
  // banner was hidden did nothing and armed no other. Showing a visible banner again leaves the
  // schedule alone.
  if (!wasVisible && !b.loading && !b.ad)
    LoadBanner(adUnitId);
  else if (!wasVisible)
    ScheduleBannerRefresh(adUnitId);
}

void AdMediationSimulator::HideBanner(const std::string& adUnitId) {
  Record("HideBanner", AdFormat::Banner, adUnitId);
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) return;
  // Only visibility changes: the ad stays, and a load under way still finishes and raises its
  // event.
  it->second.visible = false;
  if (it->second.view) it->second.view->SetVisible(false);
}

bool AdMediationSimulator::IsBannerVisible(const std::string& adUnitId) const {
  auto it = banners_.find(adUnitId);
  return it != banners_.end() && it->second.visible;
}

// --- the frame

void AdMediationSimulator::Run(const Timer& t) {
  switch (t.kind) {
    case Timer::Kind::Initialize:
      initialized_ = true;
      initializing_ = false;
      initialized.Raise();
      break;
    case Timer::Kind::AnswerLoad:
      AnswerLoad(t.format, t.unit);
      break;
    case Timer::Kind::LoadBanner:
      AnswerBannerLoad(t.unit);
      break;
    case Timer::Kind::RefreshBanner: {
      const Banner& b = banners_[t.unit];
      // Only a shown banner fetches new ads, and only the latest schedule counts.
      if (t.generation == b.refreshGeneration && b.visible) LoadBanner(t.unit);
      break;
    }
  }
}

void AdMediationSimulator::Deliver(const Delivery& d) {
  // The events are raised without an error message; the code alone says what went wrong.
  AdFormatEvents& e = events(d.format);
  switch (d.kind) {
    case Delivery::Kind::Initialized:
      initialized.Raise();
      break;
    case Delivery::Kind::LoadFailed:
      e.loadFailed.Raise(d.unit, AdError{d.code, {}});
      break;
    case Delivery::Kind::DisplayFailed:
      e.displayFailed.Raise(d.unit, AdError{d.code, {}}, d.info);
      break;
    case Delivery::Kind::Shown:
      // One queued item gives two events, so displayed always comes before its revenue.
      e.displayed.Raise(d.unit, d.info);
      e.revenuePaid.Raise(d.unit, d.info);
      break;
    case Delivery::Kind::Closed:
      // The reward goes out before hidden, so a hidden handler can already tell whether it was
      // earned.
      if (d.format == AdFormat::Rewarded && d.earned) e.receivedReward.Raise(d.unit, d.info);
      e.hidden.Raise(d.unit, d.info);
      break;
    case Delivery::Kind::Clicked:
      e.clicked.Raise(d.unit, d.info);
      break;
    case Delivery::Kind::RevenuePaid:
      e.revenuePaid.Raise(d.unit, d.info);
      break;
  }
}

void AdMediationSimulator::Tick() {
  const double now = Now();
  // Timers in due order; a timer may arm others, which wait for a later frame. A timer's
  // slot stays armed while it runs, so nothing is armed over what it is reading.
  dueTimers_.clear();
  // Indexes are collected first: handlers may arm timers while these run, and even one due at once
  // waits for the next Tick.
  for (size_t i = 0; i < timers_.size(); ++i)
    if (timers_[i].armed && timers_[i].due <= now + kEpsilon) dueTimers_.push_back(i);
  std::sort(dueTimers_.begin(), dueTimers_.end(), [this](size_t a, size_t b) {
    const Timer& x = timers_[a];
    const Timer& y = timers_[b];
    return x.due != y.due ? x.due < y.due : x.seq < y.seq;
  });
  for (size_t i : dueTimers_) {
    Run(timers_[i]);
    // Only now may After take this timer again; freed earlier, it could be overwritten while Run
    // still reads its unit.
    timers_[i].armed = false;
  }
  if (showing_ && showing_->overlay) showing_->overlay->Update(now - showing_->shownAt);
  // The back key belongs to the ad while it shows: it closes it once the close button is
  // up (as on a phone), and reaches nothing else either way.
  if (showing_ && Input::Of(world_).GetKeyDownUnblocked(KeyCode::Escape)) Close();
  // Events queued before this point go out now; those their handlers cause, next frame.
  DeliveryList& batch = deliveries_[filling_];
  // Switches between lists 0 and 1, so anything queued by handlers lands in the other list and
  // does not grow the batch being walked. Timers and the back key ran before the switch, so a
  // Close from Escape is delivered this frame.
  filling_ ^= 1;
  for (size_t i = 0; i < batch.count; ++i) Deliver(batch.items[i]);
  // Only the count is reset; the items stay to be reused by Queue.
  batch.count = 0;
}

}  // namespace engine
