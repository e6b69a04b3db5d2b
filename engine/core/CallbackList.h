#pragma once
// An ordered list of callbacks bound in authored data (target + method + constant or
// dynamic argument), plus listeners added at run time. RemoveAllListeners drops only
// the run-time ones. CallbackList<> takes no argument; CallbackList<T> passes a T to
// bindings marked dynamic and to listeners.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Payload.h"
#include "engine/json/Json.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"

namespace engine {

struct CallbackBinding {
  Ref<Object> target;
  const MethodInfo* method = nullptr;
  Value arg;
  bool dynamic = false;
};

class CallbackBindings {
 public:
  const std::vector<CallbackBinding>& bindings() const { return bindings_; }
  void AddBinding(CallbackBinding b) { bindings_.push_back(std::move(b)); }
  size_t BindingCount() const { return bindings_.size(); }

 protected:
  // dynamicKind: the argument kind the list passes (None for CallbackList<>).
  static void ReadBindings(CallbackBindings& out, const Json& j, ReadContext& ctx, ArgKind dynamicKind);
  void CloneBindings(const CallbackBindings& src, CloneContext& ctx);
  void InvokeBindings(const Value* dynamicArg) const;

 private:
  std::vector<CallbackBinding> bindings_;
};

// The argument a dynamic binding receives for a list of T: T itself when it is one of
// the ArgTypes, the object of a Payload.
template <class T>
struct CallbackArg {
  static_assert(IsArgType<T>, "a callback list passes one of ArgTypes (engine/reflect/Value.h) or a Payload");
  static constexpr ArgKind kind = ArgKindOf<T>;
  static Value To(const T& v) { return Value(v); }
};
template <>
struct CallbackArg<Payload> {
  static constexpr ArgKind kind = ArgKindOf<Ref<Object>>;
  static Value To(const Payload& v) { return Value(v.object()); }
};

template <class T = void>
class CallbackList : public CallbackBindings {
 public:
  using Listener = std::function<void(const T&)>;
  void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }

  void Invoke(const T& arg) const {
    const Value v = CallbackArg<T>::To(arg);
    InvokeBindings(&v);
    if (listeners_.empty()) return;
    auto copy = listeners_;  // listeners may change the list while it runs
    for (auto& l : copy) l(arg);
  }

  static void ReadJson(CallbackList& out, const Json& j, ReadContext& ctx) {
    ReadBindings(out, j, ctx, CallbackArg<T>::kind);
  }
  void CloneFrom(const CallbackList& src, CloneContext& ctx) { CloneBindings(src, ctx); }

 private:
  std::vector<Listener> listeners_;
};

template <>
class CallbackList<void> : public CallbackBindings {
 public:
  using Listener = std::function<void()>;
  void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }

  void Invoke() const {
    InvokeBindings(nullptr);
    if (listeners_.empty()) return;
    auto copy = listeners_;
    for (auto& l : copy) l();
  }

  static void ReadJson(CallbackList& out, const Json& j, ReadContext& ctx) { ReadBindings(out, j, ctx, ArgKind::None); }
  void CloneFrom(const CallbackList& src, CloneContext& ctx) { CloneBindings(src, ctx); }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine
