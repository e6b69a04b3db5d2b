#pragma once
// The one table of types: each type registers its name, base, serialized fields and
// callable methods beside its definition; loaders, tools and callback lists read it.
//
//   void LevelComponent::Register(Registry& r) {
//     r.Add<LevelComponent, AutoInjectComponents>("LevelComponent")
//         .Field("_levelIndex", &LevelComponent::_levelIndex)
//         .Method("_Inspector_NextStage", &LevelComponent::_Inspector_NextStage);
//   }
//
// A count the game allocates or indexes by carries its bounds with it, which `check`
// enforces: .Field("_amountButtonPool", &ButtonsAnswerContainer::_amountButtonPool, AtMost(16)).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/reflect/Codec.h"
#include "engine/reflect/ContentCheck.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class Asset;
class Component;
class GameObject;
// Core makes components (with the hooks their type overrides); declared here so the
// registry can make one without knowing how.
template <class T>
std::unique_ptr<T> MakeComponent();

namespace detail {
// How a registered method takes its argument: one of the ArgTypes, or an engine object
// (as a pointer or a Ref of its own type).
template <class A>
struct ArgTraits {
  static_assert(IsArgType<A>, "a method argument is one of ArgTypes (engine/reflect/Value.h) or an object");
  static constexpr ArgKind kind = ArgKindOf<A>;
  static A From(const Value& v) { return v.As<A>(); }
};
template <class T>
struct ArgTraits<T*> {
  static_assert(std::is_base_of_v<Object, T>, "object arguments must be engine objects");
  static constexpr ArgKind kind = ArgKindOf<Ref<Object>>;
  static T* From(const Value& v) { return AdaptReference<T>(v.AsObject()); }
};
template <class T>
struct ArgTraits<Ref<T>> {
  static constexpr ArgKind kind = ArgKindOf<Ref<Object>>;
  static Ref<T> From(const Value& v) { return Ref<T>(AdaptReference<T>(v.AsObject())); }
};
template <class A>
using Decayed = std::remove_cv_t<std::remove_reference_t<A>>;
}  // namespace detail

class Registry;

template <class C>
class TypeBuilder {
 public:
  TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class D>
  TypeBuilder& Field(const std::string& name, M D::*member) {
    static_assert(std::is_base_of_v<D, C>, "a field of this type or of one of its bases");
    info_.fields_.push_back(std::make_unique<MemberField<Object, C, M, D>>(name, member));
    return *this;
  }
  // A count with bounds: .Field("_amountButtonPool", &Row::_amountButtonPool, AtMost(16)).
  template <class M, class D>
  TypeBuilder& Field(const std::string& name, M D::*member, FieldLimit limit) {
    static_assert(std::is_base_of_v<D, C>, "a field of this type or of one of its bases");
    static_assert(std::is_integral_v<M> && !std::is_same_v<M, bool>, "limits bound integer fields");
    info_.fields_.push_back(std::make_unique<MemberField<Object, C, M, D>>(name, member, limit));
    return *this;
  }

  // A rule over the built object that `check` runs (engine/reflect/ContentCheck.h).
  TypeBuilder& Check(void (*fn)(const C& built, CheckContext& ctx)) {
    info_.checks_.push_back([fn](const Object& o, CheckContext& ctx) { fn(static_cast<const C&>(o), ctx); });
    return *this;
  }

  template <class R>
  TypeBuilder& Method(const std::string& name, R (C::*fn)()) {
    return Add<void>(name, [fn](C& target) { (target.*fn)(); });
  }
  template <class R, class A>
  TypeBuilder& Method(const std::string& name, R (C::*fn)(A)) {
    return Add<A>(name, [fn](C& target, auto&& arg) { (target.*fn)(std::forward<decltype(arg)>(arg)); });
  }
  // A parameterless method written as a function of the object.
  TypeBuilder& Action(const std::string& name, void (*fn)(C&)) { return Add<void>(name, fn); }
  // A method written as a function of the object (for setters of properties).
  template <class A>
  TypeBuilder& Setter(const std::string& name, void (*fn)(C&, A)) {
    return Add<A>(name, fn);
  }

 private:
  // A: the C++ parameter type, or void for none.
  template <class A, class Fn>
  TypeBuilder& Add(const std::string& name, Fn fn) {
    MethodInfo m;
    m.name = name;
    if constexpr (std::is_void_v<A>) {
      m.call = [fn](Object& target, const Value&) { fn(static_cast<C&>(target)); };
    } else {
      using Traits = detail::ArgTraits<detail::Decayed<A>>;
      m.arg = Traits::kind;
      m.argTypeName = TypeNameOf<detail::Decayed<A>>();
      if constexpr (Traits::kind == ArgKindOf<Ref<Object>>) {
        m.acceptsObject = [](Object* o) { return o == nullptr || Traits::From(Value(o)) != nullptr; };
      }
      m.call = [fn](Object& target, const Value& v) { fn(static_cast<C&>(target), Traits::From(v)); };
    }
    info_.methods_.push_back(std::move(m));
    return *this;
  }

 private:
  TypeInfo& info_;
};

class Registry {
 public:
  static Registry& Get();

  // Registers C under `name` with base B: Object or Asset (the roots, which have no
  // fields), or a type registered before. An unregistered base is refused with a
  // std::logic_error, as C would silently lose every inherited field and method.
  template <class C, class B>
  TypeBuilder<C> Add(const std::string& name) {
    static_assert(std::is_base_of_v<B, C> && !std::is_same_v<B, C>, "a type registers with a proper base");
    constexpr bool root = std::is_same_v<B, Object> || std::is_same_v<B, Asset>;
    if (!root && !Find(typeid(B))) RefuseBase(name, typeid(B));
    auto info =
        std::unique_ptr<TypeInfo>(new TypeInfo(name, std::type_index(typeid(C)), std::type_index(typeid(B)), !root));
    if constexpr (std::is_base_of_v<Component, C>)
      info->kind_ = TypeInfo::Kind::Component;
    else if constexpr (std::is_base_of_v<Asset, C>)
      info->kind_ = TypeInfo::Kind::Asset;
    else if constexpr (std::is_base_of_v<GameObject, C>)
      info->kind_ = TypeInfo::Kind::GameObject;
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
      if constexpr (std::is_base_of_v<Component, C>)
        info->create_ = [] { return std::unique_ptr<Object>(MakeComponent<C>().release()); };
      else
        info->create_ = [] { return std::unique_ptr<Object>(new C()); };
    }
    TypeInfo& ref = Insert(std::move(info));
    return TypeBuilder<C>(ref);
  }

  const TypeInfo* Find(const std::type_info& t) const;
  const TypeInfo* Find(std::type_index t) const;
  const TypeInfo* Find(const std::string& name) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(typeid(T));
  }
  const std::map<std::string, const TypeInfo*>& byName() const { return byName_; }

  // Runs each registration function once per process (the registry is read-only after).
  void Once(const std::string& key, const std::function<void(Registry&)>& fn);

 private:
  [[noreturn]] static void RefuseBase(const std::string& name, const std::type_info& base);
  TypeInfo& Insert(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
  std::map<std::string, const TypeInfo*> byName_;
  std::map<std::string, bool> done_;
};

}  // namespace engine
