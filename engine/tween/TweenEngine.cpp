#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

#include "engine/core/Object.h"

namespace engine {
namespace {

constexpr std::uint32_t kChunkShift = 10;
constexpr std::uint32_t kChunkSize = 1u << kChunkShift;
constexpr std::uint32_t kChunkMask = kChunkSize - 1;

// Free and Zombie sort below the live phases, so "live" is one comparison.
enum class Phase : std::uint8_t { Free, Zombie, Delaying, Running };

// The setter and both ends come first: they are what every frame touches.
template <class T>
struct Channel {
  std::function<void(T)> set;
  T from{};
  T to{};
  std::function<T()> get;
};

// Rotations keep the arc worked out once at start, so a frame costs two sines.
template <>
struct Channel<Quaternion> {
  std::function<void(Quaternion)> set;
  Quaternion from{};
  Quaternion to{};
  Quaternion near{};  // to, or -to when that is the shorter way
  float omega = 0;    // angle of the arc; 0 when the ends are too close for a sine ratio
  float invSinOmega = 0;
  std::function<Quaternion()> get;
};

using AnyChannel = std::variant<std::monostate, Channel<float>, Channel<Color>, Channel<Vector2>, Channel<Vector3>,
                                Channel<Quaternion>>;

float NonNegative(float v) { return v > 0 ? v : 0; }  // NaN too

template <class T>
void Prepare(Channel<T>&) {}

void Prepare(Channel<Quaternion>& c) {
  const Quaternion a = c.from.Normalized();
  Quaternion b = c.to.Normalized();
  float cosOmega = Quaternion::Dot(a, b);
  if (cosOmega < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosOmega = -cosOmega;
  }
  c.from = a;
  c.near = b;
  c.omega = 0;
  if (cosOmega < 0.9995f) {
    c.omega = std::acos(cosOmega);
    c.invSinOmega = 1 / std::sin(c.omega);
  }
}

float Sample(const Channel<float>& c, float e) { return c.from + (c.to - c.from) * e; }
Vector2 Sample(const Channel<Vector2>& c, float e) { return c.from + (c.to - c.from) * e; }
Vector3 Sample(const Channel<Vector3>& c, float e) { return c.from + (c.to - c.from) * e; }
Color Sample(const Channel<Color>& c, float e) {
  const Color& a = c.from;
  const Color& b = c.to;
  return {a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e, a.a + (b.a - a.a) * e};
}
// Also right for eases that leave [0, 1]: the arc simply extends past its ends.
Quaternion Sample(const Channel<Quaternion>& c, float e) {
  const Quaternion& a = c.from;
  const Quaternion& b = c.near;
  float s0 = 1 - e, s1 = e;
  if (c.omega > 0) {
    s0 = std::sin(s0 * c.omega) * c.invSinOmega;
    s1 = std::sin(s1 * c.omega) * c.invSinOmega;
  }
  const Quaternion q{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w};
  return c.omega > 0 ? q : q.Normalized();
}

template <class F>
void WithChannel(AnyChannel& channel, F&& fn) {
  std::visit(
      [&](auto& c) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(c)>, std::monostate>) fn(c);
      },
      channel);
}

}  // namespace

// Fields read every frame first; the rest only at creation, kill and completion.
struct TweenEngine::Slot {
  Phase phase = Phase::Free;
  bool independent = false;
  Ease ease = Ease::Unset;
  std::uint32_t born = 0;  // update serial at creation; skipped by the Update of that serial
  double elapsed = 0;      // double so many small float steps still add up to the whole delay
  float delay = 0;
  float duration = 0;
  double invDuration = 0;  // spares a division per frame
  float overshoot = kDefaultOvershoot;
  float period = 0;
  std::shared_ptr<ObjectControl> target;
  AnyChannel channel;
  std::function<void()> onComplete;
  std::uint32_t generation = 1;
  std::uint32_t nextFree = kNone;
};

TweenEngine::TweenEngine() = default;
TweenEngine::~TweenEngine() = default;

TweenEngine::Slot& TweenEngine::At(std::uint32_t index) const {
  return chunks_[index >> kChunkShift][index & kChunkMask];
}

TweenEngine::Slot* TweenEngine::Find(TweenHandle handle) const {
  if (handle.IsNone() || handle.index >= used_) return nullptr;
  Slot& s = At(handle.index);
  return s.generation == handle.generation && s.phase >= Phase::Delaying ? &s : nullptr;
}

std::uint32_t TweenEngine::Acquire() {
  if (freeHead_ != kNone) {
    const std::uint32_t index = freeHead_;
    freeHead_ = At(index).nextFree;
    return index;
  }
  if (used_ == chunks_.size() * kChunkSize) chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
  return used_++;
}

void TweenEngine::Reserve(int count) {
  while (count > 0 && chunks_.size() * kChunkSize < static_cast<std::size_t>(count))
    chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
}

template <class T>
Tween TweenEngine::Create(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
  const std::uint32_t index = Acquire();
  Slot& s = At(index);
  s.born = updateSerial_;
  s.phase = Phase::Delaying;
  s.ease = Ease::Unset;
  s.independent = false;
  s.delay = 0;
  s.duration = NonNegative(duration);
  s.invDuration = s.duration > 0 ? 1.0 / s.duration : 0;
  s.overshoot = kDefaultOvershoot;
  s.period = 0;
  s.elapsed = 0;
  Channel<T>& c = s.channel.template emplace<Channel<T>>();
  c.set = std::move(setter);
  c.get = std::move(getter);
  c.from = end;
  c.to = end;
  ++active_;
  return Tween(*this, TweenHandle{index, s.generation});
}

Tween TweenEngine::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return Create<float>(std::move(getter), std::move(setter), end, duration);
}

Tween TweenEngine::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  return Create<Color>(std::move(getter), std::move(setter), end, duration);
}

Tween TweenEngine::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                      float duration) {
  return Create<Vector2>(std::move(getter), std::move(setter), end, duration);
}

Tween TweenEngine::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                      float duration) {
  return Create<Vector3>(std::move(getter), std::move(setter), end, duration);
}

Tween TweenEngine::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
                      float duration) {
  return Create<Quaternion>(std::move(getter), std::move(setter), end, duration);
}

// Runs a getter or setter of the slot. A kill of that same slot meanwhile only marks it,
// because its function objects are on the call stack; the release is finished here once
// they have returned (or thrown). False when the tween was killed.
template <class F>
bool TweenEngine::RunCallback(std::uint32_t index, F&& fn) {
  struct Scope {
    TweenEngine& engine;
    std::uint32_t index;
    ~Scope() {
      engine.executing_ = kNone;
      if (engine.At(index).phase == Phase::Zombie) engine.FinishRelease(index);
    }
  } scope{*this, index};
  executing_ = index;
  fn();
  return At(index).phase != Phase::Zombie;
}

void TweenEngine::Update(float scaledDt, float unscaledDt) {
  if (updating_) return;
  updating_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{updating_};
  ++updateSerial_;
  const float scaled = NonNegative(scaledDt);
  const float unscaled = NonNegative(unscaledDt);
  // Slots handed out from here on belong to tweens born in this Update: not advanced now.
  const std::uint32_t end = used_;
  for (std::uint32_t base = 0; base < end; base += kChunkSize) {
    Slot* chunk = chunks_[base >> kChunkShift].get();
    const std::uint32_t n = std::min(kChunkSize, end - base);
    for (std::uint32_t j = 0; j < n; ++j) {
      Slot& s = chunk[j];
      if (s.phase < Phase::Delaying || s.born == updateSerial_) continue;
      Advance(base + j, s, s.independent ? unscaled : scaled);
    }
  }
}

void TweenEngine::Advance(std::uint32_t index, Slot& s, float dt) {
  if (s.target && !s.target->alive) {
    Release(index);
    return;
  }
  double t = s.elapsed + dt;
  if (s.phase == Phase::Delaying) {
    if (t < s.delay) {
      s.elapsed = t;
      return;
    }
    t -= s.delay;
    s.phase = Phase::Running;
    const bool alive = RunCallback(index, [&] {
      WithChannel(s.channel, [](auto& c) {
        c.from = c.get ? c.get() : c.to;
        Prepare(c);
      });
    });
    if (!alive) return;
    if (s.target && !s.target->alive) {
      Release(index);
      return;
    }
  }
  s.elapsed = t;
  if (t >= s.duration) {
    Complete(index, s);
    return;
  }
  const float e = Evaluate(s.ease, static_cast<float>(t * s.invDuration), s.overshoot, s.period);
  RunCallback(index, [&] {
    WithChannel(s.channel, [e](auto& c) {
      if (c.set) c.set(Sample(c, e));
    });
  });
}

void TweenEngine::Complete(std::uint32_t index, Slot& s) {
  const bool alive = RunCallback(index, [&] {
    WithChannel(s.channel, [](auto& c) {
      if (c.set) c.set(c.to);
    });
  });
  if (!alive) return;
  // End the tween before its callback, so the callback sees it inactive and may reuse it.
  std::function<void()> done = std::move(s.onComplete);
  Release(index);
  if (done) done();
}

void TweenEngine::Release(std::uint32_t index) {
  Slot& s = At(index);
  --active_;
  s.generation = s.generation == 0xffffffffu ? 1 : s.generation + 1;
  if (index == executing_) {
    s.phase = Phase::Zombie;
    return;
  }
  FinishRelease(index);
}

void TweenEngine::FinishRelease(std::uint32_t index) {
  Slot& s = At(index);
  AnyChannel channel = std::move(s.channel);
  std::function<void()> done = std::move(s.onComplete);
  std::shared_ptr<ObjectControl> target = std::move(s.target);
  s.channel.emplace<std::monostate>();
  s.onComplete = nullptr;
  s.target.reset();
  s.phase = Phase::Free;
  s.nextFree = freeHead_;
  freeHead_ = index;
  // The locals die here, after the slot is consistent, since their destructors may call in.
}

bool TweenEngine::Kill(TweenHandle handle) {
  if (!Find(handle)) return false;
  Release(handle.index);
  return true;
}

void TweenEngine::KillAll() {
  for (std::uint32_t i = 0; i < used_; ++i)
    if (At(i).phase >= Phase::Delaying) Release(i);
}

bool TweenEngine::IsActive(TweenHandle handle) const { return Find(handle) != nullptr; }

void TweenEngine::SetDelay(TweenHandle handle, float seconds) {
  if (Slot* s = Find(handle); s && s->phase == Phase::Delaying) s->delay = NonNegative(seconds);
}

void TweenEngine::SetEase(TweenHandle handle, Ease ease, float overshootOrAmplitude, float period) {
  if (Slot* s = Find(handle)) {
    s->ease = ease;
    s->overshoot = overshootOrAmplitude;
    s->period = period;
  }
}

void TweenEngine::SetUpdate(TweenHandle handle, bool independentOfTimeScale) {
  if (Slot* s = Find(handle)) s->independent = independentOfTimeScale;
}

void TweenEngine::OnComplete(TweenHandle handle, std::function<void()> callback) {
  if (Slot* s = Find(handle)) s->onComplete = std::move(callback);
}

void TweenEngine::SetTarget(TweenHandle handle, std::shared_ptr<ObjectControl> target) {
  if (Slot* s = Find(handle)) s->target = std::move(target);
}

}  // namespace engine
