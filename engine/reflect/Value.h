#pragma once
// A plain argument of a callable method: none, bool, int, float, text, an object
// reference, or one of the small value types engine setters take.

#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

enum class ArgKind { None, Bool, Int, Float, String, Object, Vector2, Vector3, Color };

const char* ArgKindName(ArgKind k);

class Value {
 public:
  using Storage = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>, Vector2, Vector3, Color>;
  Value() = default;
  Value(bool b) : v_(b) {}
  Value(int i) : v_(i) {}
  Value(float f) : v_(f) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(Object* o) : v_(Ref<Object>(o)) {}
  Value(Ref<Object> o) : v_(std::move(o)) {}
  Value(Vector2 v) : v_(v) {}
  Value(Vector3 v) : v_(v) {}
  Value(Color c) : v_(c) {}

  ArgKind kind() const { return static_cast<ArgKind>(v_.index()); }
  bool AsBool() const { return Get<bool>(); }
  int AsInt() const { return kind() == ArgKind::Float ? static_cast<int>(Get<float>()) : Get<int>(); }
  float AsFloat() const { return kind() == ArgKind::Int ? static_cast<float>(Get<int>()) : Get<float>(); }
  const std::string& AsString() const {
    static const std::string empty;
    auto* s = std::get_if<std::string>(&v_);
    return s ? *s : empty;
  }
  Object* AsObject() const {
    auto* r = std::get_if<Ref<Object>>(&v_);
    return r ? r->Get() : nullptr;
  }
  Vector2 AsVector2() const { return Get<Vector2>(); }
  Vector3 AsVector3() const { return kind() == ArgKind::Vector2 ? Vector3(Get<Vector2>()) : Get<Vector3>(); }
  Color AsColor() const { return Get<Color>(); }
  const Storage& storage() const { return v_; }

 private:
  template <class T>
  T Get() const {
    auto* p = std::get_if<T>(&v_);
    return p ? *p : T{};
  }
  Storage v_;
};

}  // namespace engine
