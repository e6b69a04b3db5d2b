#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/base/Object.h"
#include "engine/tween/EaseCurves.h"

namespace engine {
namespace {

constexpr std::uint32_t kChunkShift = 10;
constexpr std::uint32_t kChunkSize = 1u << kChunkShift;
constexpr std::uint32_t kChunkMask = kChunkSize - 1;

// Free and Zombie sort below the live phases, so "live" is one comparison.
enum class Phase : std::uint8_t { Free, Zombie, Delaying, Running };

template <class T>
struct KindOf;
template <>
struct KindOf<float> : std::integral_constant<int, 0> {};
template <>
struct KindOf<Color> : std::integral_constant<int, 1> {};
template <>
struct KindOf<Vector2> : std::integral_constant<int, 2> {};
template <>
struct KindOf<Vector3> : std::integral_constant<int, 3> {};
template <>
struct KindOf<Quaternion> : std::integral_constant<int, 4> {};
constexpr int kKinds = 5;

// Group key: value kind, written in place or through a setter, time mode, curve.
constexpr int Key(int kind, bool inPlace, bool independent, int curve) {
  return ((kind * 2 + (inPlace ? 1 : 0)) * 2 + (independent ? 1 : 0)) * curves::kCount + curve;
}
constexpr int kKeys = kKinds * 2 * 2 * curves::kCount;

// Both ends of a moving tween.
template <class T>
struct Ends {
  T from{};
  T to{};
};

// Rotations keep the arc worked out once at start, so a frame costs two sines.
template <>
struct Ends<Quaternion> {
  Quaternion from{};
  Quaternion to{};
  Quaternion near{};  // to, or -to when that is the shorter way
  float omega = 0;    // angle of the arc; 0 when the ends are too close for a sine ratio
  float invSinOmega = 0;
};

template <class T>
void Prepare(Ends<T>&) {}

void Prepare(Ends<Quaternion>& c) {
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

inline float Sample(const Ends<float>& c, float e) { return c.from + (c.to - c.from) * e; }
inline Vector2 Sample(const Ends<Vector2>& c, float e) { return c.from + (c.to - c.from) * e; }
inline Vector3 Sample(const Ends<Vector3>& c, float e) { return c.from + (c.to - c.from) * e; }
inline Color Sample(const Ends<Color>& c, float e) {
  const Color& a = c.from;
  const Color& b = c.to;
  return {a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e, a.a + (b.a - a.a) * e};
}
// Also right for eases that leave [0, 1]: the arc simply extends past its ends.
inline Quaternion Sample(const Ends<Quaternion>& c, float e) {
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

// How a tween reads and writes its value, kept until its delay ends.
template <class T>
struct Source {
  std::function<T()> get;
  std::function<void(T)> set;
  T* value = nullptr;  // in place
  T end{};
};

using AnySource =
    std::variant<std::monostate, Source<float>, Source<Color>, Source<Vector2>, Source<Vector3>, Source<Quaternion>>;

float NonNegative(float v) { return v > 0 ? v : 0; }  // NaN too

}  // namespace

// Cold data of one tween: read at creation, at the end of the delay, at kill and at
// completion, never by the per-frame loops.
struct TweenEngine::Slot {
  Phase phase = Phase::Free;
  bool independent = false;
  Ease ease = Ease::Unset;
  double elapsed = 0;  // of the delay; double so many small float steps still add up to it
  float delay = 0;
  float duration = 0;
  float overshoot = kDefaultOvershoot;
  float period = 0;
  std::shared_ptr<ObjectControl> target;
  AnySource source;
  std::function<void()> onComplete;
  std::uint32_t generation = 1;
  std::uint32_t nextFree = kNone;
  int bornFrame = -1;  // the frame it was made in, by the frame clock
  int group = -1;      // key of the group it moves in
  std::uint32_t pos = 0;
};

struct TweenEngine::GroupBase {
  int key = 0;
  int kind = 0;
  bool inPlace = false;
  bool independent = false;
  int curve = 0;
  std::size_t holes = 0;    // killed entries, compacted before the next loop
  std::size_t targets = 0;  // live entries with a target object to watch
  virtual ~GroupBase() = default;
  // Drops tweens whose target died, compacts, moves every tween by dt, completes those done.
  virtual void Run(TweenEngine& e, float dt) = 0;
  // The first step of a tween that has just joined, by what was left of its delay's step.
  virtual void First(TweenEngine& e, std::uint32_t pos) = 0;
  virtual void Kill(std::uint32_t pos) = 0;
  virtual void SetParams(std::uint32_t pos, float overshoot, float period) = 0;
  virtual void SetControl(std::uint32_t pos, ObjectControl* control) = 0;
  virtual void MoveTo(TweenEngine& e, std::uint32_t pos, GroupBase& to) = 0;
};

template <class T, bool InPlace>
struct TweenEngine::Group final : GroupBase {
  using Setter = std::conditional_t<InPlace, T*, std::function<void(T)>>;
  using Loop = void (*)(Group&, TweenEngine&, float);

  std::vector<double> elapsed;
  std::vector<double> invDuration;  // spares a division per frame
  std::vector<float> duration;
  std::vector<float> overshoot;
  std::vector<float> period;
  std::vector<Ends<T>> ends;
  std::vector<Setter> set;
  std::vector<ObjectControl*> control;  // owned by the slot; null when killed or none
  std::vector<std::uint32_t> slot;
  std::vector<std::uint8_t> alive;
  std::vector<Setter> graveyard;  // setters of killed entries, destroyed once compaction is done

  std::uint32_t Add(std::uint32_t index, double el, float dur, const Ends<T>& en, Setter s, ObjectControl* c, float a,
                    float p) {
    elapsed.push_back(el);
    invDuration.push_back(dur > 0 ? 1.0 / dur : 0);
    duration.push_back(dur);
    overshoot.push_back(a);
    period.push_back(p);
    ends.push_back(en);
    set.push_back(std::move(s));
    control.push_back(c);
    slot.push_back(index);
    alive.push_back(1);
    if (c) ++targets;
    return static_cast<std::uint32_t>(slot.size() - 1);
  }

  void Kill(std::uint32_t pos) override {
    if (!alive[pos]) return;
    alive[pos] = 0;
    ++holes;
    if (control[pos]) {
      control[pos] = nullptr;
      --targets;
    }
  }

  void SetParams(std::uint32_t pos, float a, float p) override {
    overshoot[pos] = a;
    period[pos] = p;
  }

  void SetControl(std::uint32_t pos, ObjectControl* c) override {
    if (control[pos]) --targets;
    control[pos] = c;
    if (c) ++targets;
  }

  void MoveTo(TweenEngine& e, std::uint32_t pos, GroupBase& to) override {
    auto& dst = static_cast<Group&>(to);
    const std::uint32_t index = slot[pos];
    Slot& s = e.At(index);
    const std::uint32_t at = dst.Add(index, elapsed[pos], duration[pos], ends[pos], std::move(set[pos]), control[pos],
                                     overshoot[pos], period[pos]);
    Kill(pos);
    s.group = dst.key;
    s.pos = at;
  }

  void DropDeadTargets(TweenEngine& e) {
    for (std::size_t i = 0; i < slot.size() && targets > 0; ++i)
      if (alive[i] && control[i] && !control[i]->alive) e.Release(slot[i]);
  }

  void Compact(TweenEngine& e) {
    if (holes == 0) return;
    const std::size_t n = slot.size();
    std::size_t w = 0;
    for (std::size_t r = 0; r < n; ++r) {
      if (!alive[r]) {
        if constexpr (!InPlace) graveyard.push_back(std::move(set[r]));
        continue;
      }
      if (w != r) {
        elapsed[w] = elapsed[r];
        invDuration[w] = invDuration[r];
        duration[w] = duration[r];
        overshoot[w] = overshoot[r];
        period[w] = period[r];
        ends[w] = ends[r];
        set[w] = std::move(set[r]);
        control[w] = control[r];
        slot[w] = slot[r];
        alive[w] = 1;
      }
      e.At(slot[w]).pos = static_cast<std::uint32_t>(w);
      ++w;
    }
    elapsed.resize(w);
    invDuration.resize(w);
    duration.resize(w);
    overshoot.resize(w);
    period.resize(w);
    ends.resize(w);
    set.resize(w);
    control.resize(w);
    slot.resize(w);
    alive.resize(w);
    holes = 0;
    graveyard.clear();  // their destructors may call in; the arrays are whole by now
  }

  // One tight loop per curve: the curve is inlined, the value written straight or
  // handed to the setter. Nothing here can add entries, so the arrays stay put.
  template <int N>
  static void Move(Group& g, TweenEngine& e, float dt) {
    const std::size_t n = g.slot.size();
    double* el = g.elapsed.data();
    const double* inv = g.invDuration.data();
    const float* dur = g.duration.data();
    const float* a = g.overshoot.data();
    const float* p = g.period.data();
    const Ends<T>* en = g.ends.data();
    Setter* set = g.set.data();
    if constexpr (InPlace && std::is_same_v<T, float>) {
      // A block at a time: first the times and values into a buffer on the stack, one
      // stream the compiler can vectorise, as nothing written there can alias what is
      // read; then out through each tween's pointer, which is where its value lives.
      // Wider values are not worth it: their loop vectorises poorly and the second pass
      // costs more than the first saves (100k vectors: 247 us in one loop, 315 in two).
      constexpr std::size_t kBlock = 256;
      union Buffer {
        Buffer() {}  // left unset: every value of a block is written before it is read
        T v[kBlock];
      } out;
      for (std::size_t b = 0; b < n; b += kBlock) {
        const std::size_t m = std::min(kBlock, n - b);
        double* __restrict bel = el + b;
        const double* __restrict binv = inv + b;
        const float* __restrict ba = a + b;
        const float* __restrict bp = p + b;
        const Ends<T>* __restrict ben = en + b;
        for (std::size_t i = 0; i < m; ++i) {
          const double t = bel[i] + dt;
          bel[i] = t;
          out.v[i] = Sample(ben[i], curves::Eased<N>(static_cast<float>(t * binv[i]), ba[i], bp[i]));
        }
        const float* bdur = dur + b;
        Setter* bset = set + b;
        for (std::size_t i = 0; i < m; ++i) {
          if (bel[i] >= bdur[i]) {
            e.done_.push_back(static_cast<std::uint32_t>(b + i));
            continue;
          }
          *bset[i] = out.v[i];
        }
      }
    } else if constexpr (InPlace) {
      for (std::size_t i = 0; i < n; ++i) {
        const double t = el[i] + dt;
        el[i] = t;
        if (t >= dur[i]) {
          e.done_.push_back(static_cast<std::uint32_t>(i));
          continue;
        }
        *set[i] = Sample(en[i], curves::Eased<N>(static_cast<float>(t * inv[i]), a[i], p[i]));
      }
    } else {
      const std::uint8_t* alive = g.alive.data();
      for (std::size_t i = 0; i < n; ++i) {
        if (!alive[i]) continue;  // killed by a setter earlier in this loop
        const double t = el[i] + dt;
        el[i] = t;
        if (t >= dur[i]) {
          e.done_.push_back(static_cast<std::uint32_t>(i));
          continue;
        }
        if (set[i]) set[i](Sample(en[i], curves::Eased<N>(static_cast<float>(t * inv[i]), a[i], p[i])));
      }
    }
  }

  template <int... N>
  static constexpr std::array<Loop, sizeof...(N)> Loops(std::integer_sequence<int, N...>) {
    return {&Move<N>...};
  }

  void Run(TweenEngine& e, float dt) override {
    if (targets > 0) DropDeadTargets(e);
    Compact(e);
    if (slot.empty()) return;
    static constexpr auto kLoops = Loops(std::make_integer_sequence<int, curves::kCount>{});
    e.done_.clear();
    kLoops[static_cast<std::size_t>(curve)](*this, e, dt);
    for (std::size_t k = 0; k < e.done_.size(); ++k) Complete(e, e.done_[k]);
  }

  // The end value exactly, then the tween ends (its slot may be reused), then its callback.
  void Complete(TweenEngine& e, std::uint32_t pos) {
    if (!alive[pos]) return;  // killed by a callback of a tween completing before it
    if constexpr (InPlace) {
      *set[pos] = ends[pos].to;
    } else if (set[pos]) {
      set[pos](ends[pos].to);
      if (!alive[pos]) return;
    }
    const std::uint32_t index = slot[pos];
    std::function<void()> done = std::move(e.At(index).onComplete);
    e.Release(index);
    if (done) done();
  }

  void First(TweenEngine& e, std::uint32_t pos) override {
    const double t = elapsed[pos];
    if (t >= duration[pos]) {
      Complete(e, pos);
      return;
    }
    const Slot& s = e.At(slot[pos]);
    const T v =
        Sample(ends[pos], Evaluate(s.ease, static_cast<float>(t * invDuration[pos]), overshoot[pos], period[pos]));
    if constexpr (InPlace)
      *set[pos] = v;
    else if (set[pos])
      set[pos](v);
  }
};

TweenEngine::TweenEngine() : groups_(static_cast<std::size_t>(kKeys)) {}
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
  if (count > 0) delaying_.reserve(static_cast<std::size_t>(count));
}

template <class T>
Tween TweenEngine::Create(std::function<T()> getter, std::function<void(T)> setter, T* value, T end, float duration) {
  const std::uint32_t index = Acquire();
  Slot& s = At(index);
  s.phase = Phase::Delaying;
  s.ease = Ease::Unset;
  s.independent = false;
  s.delay = 0;
  s.duration = NonNegative(duration);
  s.overshoot = kDefaultOvershoot;
  s.period = 0;
  s.elapsed = 0;
  s.group = -1;
  s.bornFrame = frame_ ? *frame_ : -1;
  Source<T>& src = s.source.template emplace<Source<T>>();
  src.get = std::move(getter);
  src.set = std::move(setter);
  src.value = value;
  src.end = end;
  ++active_;
  delaying_.push_back({index, s.generation});
  return Tween(*this, TweenHandle{index, s.generation});
}

Tween TweenEngine::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return Create<float>(std::move(getter), std::move(setter), nullptr, end, duration);
}
Tween TweenEngine::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  return Create<Color>(std::move(getter), std::move(setter), nullptr, end, duration);
}
Tween TweenEngine::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                      float duration) {
  return Create<Vector2>(std::move(getter), std::move(setter), nullptr, end, duration);
}
Tween TweenEngine::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                      float duration) {
  return Create<Vector3>(std::move(getter), std::move(setter), nullptr, end, duration);
}
Tween TweenEngine::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
                      float duration) {
  return Create<Quaternion>(std::move(getter), std::move(setter), nullptr, end, duration);
}
Tween TweenEngine::To(float* value, float end, float duration) { return Create<float>({}, {}, value, end, duration); }
Tween TweenEngine::To(Color* value, Color end, float duration) { return Create<Color>({}, {}, value, end, duration); }
Tween TweenEngine::To(Vector2* value, Vector2 end, float duration) {
  return Create<Vector2>({}, {}, value, end, duration);
}
Tween TweenEngine::To(Vector3* value, Vector3 end, float duration) {
  return Create<Vector3>({}, {}, value, end, duration);
}
Tween TweenEngine::To(Quaternion* value, Quaternion end, float duration) {
  return Create<Quaternion>({}, {}, value, end, duration);
}

// Runs a getter of the slot. A kill of that same slot meanwhile only marks it, because
// its function object is on the call stack; the release is finished here once it has
// returned (or thrown). False when the tween was killed.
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

TweenEngine::GroupBase& TweenEngine::GroupFor(int key) {
  auto& g = groups_[static_cast<std::size_t>(key)];
  if (g) return *g;
  const int curve = key % curves::kCount;
  const bool independent = (key / curves::kCount) % 2 != 0;
  const bool inPlace = (key / curves::kCount / 2) % 2 != 0;
  const int kind = key / curves::kCount / 4;
  auto make = [&]<class T>(T*) -> std::unique_ptr<GroupBase> {
    if (inPlace) return std::make_unique<Group<T, true>>();
    return std::make_unique<Group<T, false>>();
  };
  switch (kind) {
    case 0:
      g = make(static_cast<float*>(nullptr));
      break;
    case 1:
      g = make(static_cast<Color*>(nullptr));
      break;
    case 2:
      g = make(static_cast<Vector2*>(nullptr));
      break;
    case 3:
      g = make(static_cast<Vector3*>(nullptr));
      break;
    default:
      g = make(static_cast<Quaternion*>(nullptr));
      break;
  }
  g->key = key;
  g->kind = kind;
  g->inPlace = inPlace;
  g->independent = independent;
  g->curve = curve;
  order_.insert(std::lower_bound(order_.begin(), order_.end(), key), key);
  return *g;
}

template <class T>
void TweenEngine::Begin(std::uint32_t index, Slot& s, T from, double elapsed) {
  Source<T>& src = std::get<Source<T>>(s.source);
  Ends<T> ends;
  ends.from = from;
  ends.to = src.end;
  Prepare(ends);
  const bool inPlace = src.value != nullptr;
  const int key = Key(KindOf<T>::value, inPlace, s.independent, curves::CurveIndex(s.ease));
  GroupBase& g = GroupFor(key);
  if (inPlace)
    s.pos = static_cast<Group<T, true>&>(g).Add(index, elapsed, s.duration, ends, src.value, s.target.get(),
                                                s.overshoot, s.period);
  else
    s.pos = static_cast<Group<T, false>&>(g).Add(index, elapsed, s.duration, ends, std::move(src.set), s.target.get(),
                                                 s.overshoot, s.period);
  s.group = key;
  s.phase = Phase::Running;
  // The getter is done with; its captures may call in as they die, so after the slot is whole.
  AnySource spent = std::move(s.source);
  s.source.emplace<std::monostate>();
}

// False once the tween has left the delay (it moves in a group now, or it has ended).
bool TweenEngine::AdvanceDelay(std::uint32_t index, Slot& s, float scaled, float unscaled) {
  if (s.target && !s.target->alive) {
    Release(index);
    return false;
  }
  double t = s.elapsed + (s.independent ? unscaled : scaled);
  if (t < s.delay) {
    s.elapsed = t;
    return true;
  }
  t -= s.delay;
  return std::visit(
      [&](auto& src) -> bool {
        using S = std::decay_t<decltype(src)>;
        if constexpr (std::is_same_v<S, std::monostate>) {
          return false;
        } else {
          using T = decltype(src.end);
          T from = src.end;
          // A getter that throws leaves the tween in its delay, to sample again next time.
          const bool alive = RunCallback(index, [&] {
            if (src.value)
              from = *src.value;
            else if (src.get)
              from = src.get();
          });
          if (!alive) return false;
          if (s.target && !s.target->alive) {
            Release(index);
            return false;
          }
          Begin<T>(index, s, from, t);
          GroupBase& g = *groups_[static_cast<std::size_t>(s.group)];
          g.First(*this, s.pos);
          return false;
        }
      },
      s.source);
}

void TweenEngine::Update(float scaledDt, float unscaledDt) {
  if (updating_) return;
  updating_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{updating_};
  const float scaled = NonNegative(scaledDt);
  const float unscaled = NonNegative(unscaledDt);

  for (std::size_t k = 0; k < order_.size(); ++k) {
    GroupBase& g = *groups_[static_cast<std::size_t>(order_[k])];
    g.Run(*this, g.independent ? unscaled : scaled);
  }

  // Tweens made from here on (by the callbacks below) wait for the next Update.
  struct Delays {
    std::vector<Pending>& list;
    std::size_t keep = 0, i = 0;
    ~Delays() {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(keep), list.begin() + static_cast<std::ptrdiff_t>(i));
    }
  } delays{delaying_};
  const std::size_t n = delaying_.size();
  // Made in this frame, after its step had passed: from the next frame on.
  const int bornNow = frame_ ? *frame_ : -2;
  for (; delays.i < n; ++delays.i) {
    const Pending p = delaying_[delays.i];
    Slot& s = At(p.index);
    if (s.generation != p.generation || s.phase != Phase::Delaying) continue;
    if (s.bornFrame == bornNow || AdvanceDelay(p.index, s, scaled, unscaled)) delaying_[delays.keep++] = p;
  }

  for (std::size_t k = 0; k < regroup_.size(); ++k) {
    const Pending p = regroup_[k];
    const Slot& s = At(p.index);
    if (s.generation == p.generation && s.phase == Phase::Running) Regroup(p.index);
  }
  regroup_.clear();
}

void TweenEngine::RequestRegroup(std::uint32_t index) {
  if (updating_)
    regroup_.push_back({index, At(index).generation});
  else
    Regroup(index);
}

void TweenEngine::Regroup(std::uint32_t index) {
  Slot& s = At(index);
  if (s.group < 0) return;
  GroupBase& from = *groups_[static_cast<std::size_t>(s.group)];
  const int key = Key(from.kind, from.inPlace, s.independent, curves::CurveIndex(s.ease));
  if (key == s.group) return;
  from.MoveTo(*this, s.pos, GroupFor(key));
}

void TweenEngine::Release(std::uint32_t index) {
  Slot& s = At(index);
  --active_;
  s.generation = s.generation == 0xffffffffu ? 1 : s.generation + 1;
  if (s.group >= 0) {
    groups_[static_cast<std::size_t>(s.group)]->Kill(s.pos);
    s.group = -1;
  }
  if (index == executing_) {
    s.phase = Phase::Zombie;
    return;
  }
  FinishRelease(index);
}

void TweenEngine::FinishRelease(std::uint32_t index) {
  Slot& s = At(index);
  AnySource source = std::move(s.source);
  std::function<void()> done = std::move(s.onComplete);
  std::shared_ptr<ObjectControl> target = std::move(s.target);
  s.source.emplace<std::monostate>();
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
  Slot* s = Find(handle);
  if (!s) return;
  const int before = curves::CurveIndex(s->ease);
  s->ease = ease;
  s->overshoot = overshootOrAmplitude;
  s->period = period;
  if (s->group < 0) return;
  groups_[static_cast<std::size_t>(s->group)]->SetParams(s->pos, overshootOrAmplitude, period);
  if (curves::CurveIndex(ease) != before) RequestRegroup(handle.index);
}

void TweenEngine::SetUpdate(TweenHandle handle, bool independentOfTimeScale) {
  Slot* s = Find(handle);
  if (!s || s->independent == independentOfTimeScale) return;
  s->independent = independentOfTimeScale;
  if (s->group >= 0) RequestRegroup(handle.index);
}

void TweenEngine::OnComplete(TweenHandle handle, std::function<void()> callback) {
  if (Slot* s = Find(handle)) s->onComplete = std::move(callback);
}

void TweenEngine::SetTarget(TweenHandle handle, std::shared_ptr<ObjectControl> target) {
  Slot* s = Find(handle);
  if (!s) return;
  s->target = std::move(target);
  if (s->group >= 0) groups_[static_cast<std::size_t>(s->group)]->SetControl(s->pos, s->target.get());
}

}  // namespace engine
