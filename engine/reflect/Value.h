#pragma once
// The plain arguments of callable methods: none, bool, int, float, text, an object
// reference, or one of the small value types engine setters take.
//
// A new argument type is one edit, here: an entry in ArgTypes and its ArgType<T>. The
// argument kind, its name in errors, the Value that carries it, how registered methods
// take it, how callback lists pass it and how an authored constant is read all follow.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/json/Json.h"

namespace engine {

template <class... T>
struct TypeList {};

using ArgTypes = TypeList<bool, int, float, std::string, Ref<Object>, Vector2, Vector3, Color>;

// name: how messages call it. Fits: whether an authored JSON value is of its kind (the
// value is then read by the field codec, which checks ranges and sizes).
template <class T>
struct ArgType;
template <>
struct ArgType<bool> {
  static constexpr const char* name = "bool";
  static bool Fits(const Json& j) { return j.is_boolean(); }
};
template <>
struct ArgType<int> {
  static constexpr const char* name = "int";
  static bool Fits(const Json& j) { return j.is_number_integer(); }
};
template <>
struct ArgType<float> {
  static constexpr const char* name = "float";
  static bool Fits(const Json& j) { return j.is_number(); }
};
template <>
struct ArgType<std::string> {
  static constexpr const char* name = "string";
  static bool Fits(const Json& j) { return j.is_string(); }
};
template <>
struct ArgType<Ref<Object>> {
  static constexpr const char* name = "object reference";
  static bool Fits(const Json& j) { return j.is_object() || j.is_null(); }
};
template <>
struct ArgType<Vector2> {
  static constexpr const char* name = "Vector2";
  static bool Fits(const Json& j) { return j.is_array(); }
};
template <>
struct ArgType<Vector3> {
  static constexpr const char* name = "Vector3";
  static bool Fits(const Json& j) { return j.is_array(); }
};
template <>
struct ArgType<Color> {
  static constexpr const char* name = "Color";
  static bool Fits(const Json& j) { return j.is_array(); }
};

namespace detail {
template <class T, class List>
struct IndexIn;
template <class T, class... Rest>
struct IndexIn<T, TypeList<T, Rest...>> : std::integral_constant<size_t, 0> {};
template <class T, class First, class... Rest>
struct IndexIn<T, TypeList<First, Rest...>> : std::integral_constant<size_t, 1 + IndexIn<T, TypeList<Rest...>>::value> {
};
template <class List>
struct ArgStorage;
template <class... T>
struct ArgStorage<TypeList<T...>> {
  using type = std::variant<std::monostate, T...>;
};
}  // namespace detail

// Which argument a method takes: None, or one of ArgTypes (ArgKindOf<T>).
enum class ArgKind : uint8_t { None = 0 };
template <class T>
inline constexpr ArgKind ArgKindOf = static_cast<ArgKind>(1 + detail::IndexIn<T, ArgTypes>::value);
template <class T>
inline constexpr bool IsArgType = requires {
  ArgType<T>::name;
};

const char* ArgKindName(ArgKind k);

// Calls fn.template operator()<T>() with the argument type of `kind`; false for None.
template <class Fn>
bool VisitArgType(ArgKind kind, Fn&& fn) {
  return [&]<class... T>(TypeList<T...>) {
    return ((kind == ArgKindOf<T> ? (fn.template operator()<T>(), true) : false) || ...);
  }(ArgTypes{});
}

class Value {
 public:
  using Storage = detail::ArgStorage<ArgTypes>::type;
  Value() = default;
  template <class T>
  requires IsArgType<T> Value(T v) : v_(std::move(v)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(Object* o) : v_(Ref<Object>(o)) {}

  ArgKind kind() const { return static_cast<ArgKind>(v_.index()); }
  // The value as a T; numbers convert between int and float, a Vector2 widens to a
  // Vector3, and anything else that does not match reads as T's default.
  template <class T>
  T As() const {
    if (auto* p = std::get_if<T>(&v_)) return *p;
    if constexpr (std::is_same_v<T, int>) {
      if (auto* f = std::get_if<float>(&v_)) return static_cast<int>(*f);
    } else if constexpr (std::is_same_v<T, float>) {
      if (auto* i = std::get_if<int>(&v_)) return static_cast<float>(*i);
    } else if constexpr (std::is_same_v<T, Vector3>) {
      if (auto* v = std::get_if<Vector2>(&v_)) return Vector3(*v);
    }
    return T{};
  }
  bool AsBool() const { return As<bool>(); }
  int AsInt() const { return As<int>(); }
  float AsFloat() const { return As<float>(); }
  const std::string& AsString() const {
    static const std::string empty;
    auto* s = std::get_if<std::string>(&v_);
    return s ? *s : empty;
  }
  Object* AsObject() const {
    auto* r = std::get_if<Ref<Object>>(&v_);
    return r ? r->Get() : nullptr;
  }
  Vector2 AsVector2() const { return As<Vector2>(); }
  Vector3 AsVector3() const { return As<Vector3>(); }
  Color AsColor() const { return As<Color>(); }
  const Storage& storage() const { return v_; }

 private:
  Storage v_;
};

}  // namespace engine
