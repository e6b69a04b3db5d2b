/*
 * Builds a world, advances it one frame at a time and tears it down. A frame loads pending scenes,
 * advances the clock, then runs Start calls, fixed updates, input hooks, updates, routines,
 * delayed calls, tweens, late updates, layout, rendering and GUI hooks, and lastly queued
 * destruction. Components are reached through lists of places in live_, so a destroyed one leaves
 * a null hole there and its place stays taken. CompactLive renumbers those places, and must not do
 * so while a list is being walked.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <functional>

#include "engine/core/RectTransform.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {
// Worlds alive on this thread, oldest first; a world leaves it when it ends, in any order.
std::vector<World*>& LiveWorlds() {
  thread_local std::vector<World*> live;
  return live;
}
}  // namespace

World::World() : World(Options{}) {}

World::World(Options options)
    : clock_(options.clock ? std::move(options.clock) : std::make_unique<VirtualClock>()),
      screenSize_(options.screenSize),
      random_(options.seed) {
  LiveWorlds().push_back(this);
  routines_ = std::make_unique<RoutineScheduler>([this](const std::string& m) { log_.LogError(m); });
  lastClock_ = clock_->Now();
  persistentScene_ = CreateScene("DontDestroyOnLoad", "");
  persistentScene_->persistent_ = true;
  activeScene_ = CreateScene("Untitled", "");
}

World::~World() {
  ending_ = true;
  // Scene objects first (they may still talk to assets and services), then assets, then
  // the services, latest installed first.
  for (auto& scene : scenes_) {
    // A copy, because DestroyNow takes each root out of scene->roots_ through DetachRoot.
    auto roots = scene->roots_;
    for (GameObject* go : roots)
      if (go->IsAlive()) DestroyNow(go);
  }
  sceneSource_ = nullptr;
  for (auto& [go, owned] : objects_) owned->MarkDead();
  // From here routinesIfAlive() answers null, which is what code run by the freeing of objects
  // below gets to see.
  routines_.reset();
  objects_.clear();
  // Two passes, so each OnDestroy runs while the other assets are not yet marked dead by this
  // teardown.
  for (auto& [path, asset] : assets_) asset->OnDestroy();
  for (auto& [path, asset] : assets_) asset->MarkDead();
  assets_.clear();
  serviceContext_.Clear();
  auto& live = LiveWorlds();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

World* World::Current() {
  auto& live = LiveWorlds();
  return live.empty() ? nullptr : live.back();
}

// ---------------------------------------------------------------- frames

// Visits, in creation order, the started and enabled components whose type overrides the
// hook; components that join meanwhile wait for the next frame.
template <class Fn>
void World::ForEachWithHook(int hook, Fn&& fn) {
  const std::vector<std::uint32_t>& list = withHook_[hook];
  // The count is fixed before the walk, and entries are read by index because a hook may create
  // components and make the list reallocate.
  const size_t n = list.size();
  ++iterating_;
  for (size_t i = 0; i < n; ++i) {
    const std::uint32_t at = list[i];
    // ForgetLive clears this flag along with the pointer, so a hole is skipped without touching
    // live_.
    if (liveActive_[at]) fn(live_[at]);
  }
  --iterating_;
}

void World::ForgetLive(Component* c) {
  if (c->liveRegistered_ && c->liveIndex_ < live_.size() && live_[c->liveIndex_] == c) {
    // Nulled instead of erased: erasing would shift later entries and make the places in withHook_
    // and rects_ point at the wrong components.
    live_[c->liveIndex_] = nullptr;
    liveActive_[c->liveIndex_] = 0;
    ++liveHoles_;
  }
}

void World::SyncLive(Component* c) {
  if (c->liveRegistered_ && c->liveIndex_ < live_.size() && live_[c->liveIndex_] == c)
    liveActive_[c->liveIndex_] = c->started_ && c->enabledState_;
}

void World::RunStartPass() {
  if (startQueue_.empty()) return;
  // The batch is moved out first, so a component enabled by one of these Start calls lands in the
  // fresh queue and starts next frame.
  auto batch = std::move(startQueue_);
  startQueue_.clear();
  for (Component* c : batch) {
    if (!c->IsAlive()) continue;
    if (!c->enabledState_) {
      c->startQueued_ = false;  // queued again when next enabled
      continue;
    }
    c->startQueued_ = false;
    // Set and synced before Start runs, so the component already gets its updates in this same
    // frame.
    c->started_ = true;
    SyncLive(c);
    c->Start();
  }
}

void World::RunHooks(FramePhase p) {
  for (auto& fn : hooks_[static_cast<int>(p)]) fn();
}

bool World::Invoke(Component* c, const std::string& method, float seconds) {
  const TypeInfo* type = c ? c->GetTypeInfo() : nullptr;
  const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
  if (!m || m->arg != ArgKind::None) {
    log_.LogError("Trying to Invoke method: " + (type ? type->name() : std::string("?")) + "." + method +
                  " couldn't be called.");
    return false;
  }
  // Due in game time, which timeScale slows or halts: at time 10, a delay of 2.5 gives 12.5 and a
  // delay of -1 gives 10.
  invokes_.Schedule(c, m, method, time_.timeD + std::max(0.0f, seconds));
  return true;
}

void World::CancelInvoke(Component* c, const std::string* method) { invokes_.Cancel(c, method); }

bool World::IsInvoking(const Component* c) const { return invokes_.IsInvoking(c); }

void World::RunLayout() {
  const size_t n = rects_.size();
  ++iterating_;
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[rects_[i]];
    if (!c || !c->gameObject()->activeInHierarchy()) continue;
    auto* rt = static_cast<RectTransform*>(c);
    const Vector2 s = rt->size();
    if (s == rt->lastReportedSize_) continue;
    // Recorded before the callbacks, so a resize made by one of them still differs from this value
    // and is reported by a later pass.
    rt->lastReportedSize_ = s;
    GameObject* go = rt->gameObject();
    for (size_t k = 0; k < go->components_.size(); ++k) {
      Component* other = go->components_[k].get();
      if (other->enabledState_) other->OnRectTransformDimensionsChange();
    }
  }
  --iterating_;
}

void World::Step() {
  ProcessSceneLoads();

  const double now = clock_->Tick();
  double rawDt = now - lastClock_;
  lastClock_ = now;
  if (rawDt < 0) rawDt = 0;
  // Caps a long hitch: with a maximum of 0.1, a 2 s gap adds 0.1 to unscaled time and, at
  // timeScale 0.5, 0.05 to game time. Real time still gets the full 2 s.
  const double unscaledDt = std::min(rawDt, static_cast<double>(time_.maximumDeltaTime));
  const double dt = unscaledDt * time_.timeScale;
  time_.frameCount++;
  time_.realtimeD = now;
  time_.unscaledTimeD += unscaledDt;
  time_.timeD += dt;
  // The sums are kept in double and copied to float each frame, so float rounding does not build
  // up.
  time_.realtimeSinceStartup = static_cast<float>(time_.realtimeD);
  time_.unscaledTime = static_cast<float>(time_.unscaledTimeD);
  time_.time = static_cast<float>(time_.timeD);
  time_.unscaledDeltaTime = static_cast<float>(unscaledDt);
  time_.deltaTime = static_cast<float>(dt);
  time_.timeSinceLevelLoad = static_cast<float>(time_.timeD - time_.levelLoadTimeD);
  routines_->SetClock(time_.frameCount, time_.timeD, time_.realtimeD);

  RunStartPass();

  fixedAccumulator_ += dt;
  const float realDelta = time_.deltaTime;
  // With a fixed step of 0.02 and 0.05 accumulated, this runs twice and carries 0.01 over.
  // deltaTime shows the fixed step meanwhile and is put back afterwards.
  while (fixedAccumulator_ >= time_.fixedDeltaTime) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    ForEachWithHook(0, [](Component* c) { c->FixedUpdate(); });
  }
  time_.deltaTime = realDelta;

  RunHooks(FramePhase::Input);
  ForEachWithHook(1, [](Component* c) { c->Update(); });
  routines_->ResumeFrameWaits();
  invokes_.RunDue(time_.timeD);
  RunHooks(FramePhase::Tweens);
  ForEachWithHook(2, [](Component* c) { c->LateUpdate(); });
  RunHooks(FramePhase::Layout);
  RunLayout();
  RunHooks(FramePhase::Render);
  ForEachWithHook(3, [](Component* c) { c->OnGUI(); });
  routines_->ResumeEndOfFrame();
  ProcessDestroyQueue();

  CompactLive();
}

void World::CompactLive() {
  // Needs at least 64 entries and more than half of them holes: of 100 entries, 50 holes stay and
  // 51 are squeezed out.
  if (iterating_ > 0 || live_.size() < 64 || liveHoles_ <= live_.size() / 2) return;
  live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
  liveHoles_ = 0;
  liveActive_.assign(live_.size(), 0);
  for (auto& list : withHook_) list.clear();
  rects_.clear();
  // Every place has shifted, so all lists are rebuilt; walking live_ in order keeps them in
  // creation order. Bit h of hooks_ selects list h, so 0b0110 means Update and LateUpdate.
  for (size_t i = 0; i < live_.size(); ++i) {
    Component* c = live_[i];
    c->liveIndex_ = i;
    liveActive_[i] = c->started_ && c->enabledState_;
    const auto at = static_cast<std::uint32_t>(i);
    for (int h = 0; h < 4; ++h)
      if (c->hooks_ & (1 << h)) withHook_[h].push_back(at);
    if (c->isRect_) rects_.push_back(at);
  }
}

void World::AdvanceSeconds(double seconds) {
  // The small tolerance keeps rounding in the summed clock steps from causing one extra frame.
  const double end = clock_->Now() + seconds - 1e-9;
  while (clock_->Now() < end && !quit_) Step();
}

void World::SetApplicationPaused(bool paused) {
  // A copy, since a callback may create components and make live_ reallocate; those newcomers are
  // not told.
  std::vector<Component*> snapshot(live_.begin(), live_.end());
  for (Component* c : snapshot)
    if (c && c->IsAlive() && c->enabledState_) c->OnApplicationPause(paused);
}

void World::SetApplicationFocus(bool focused) {
  std::vector<Component*> snapshot(live_.begin(), live_.end());
  for (Component* c : snapshot)
    if (c && c->IsAlive() && c->enabledState_) c->OnApplicationFocus(focused);
}

}  // namespace engine
