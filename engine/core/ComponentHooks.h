#pragma once
// Which per-frame hooks a component type overrides, read off the type when the component
// is made, so a frame visits only the components that have something to do in it.

#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Component;

enum ComponentHook : std::uint8_t {
  kHookFixedUpdate = 1,
  kHookUpdate = 2,
  kHookLateUpdate = 4,
  kHookOnGUI = 8,
  kEveryHook = 15,  // what a component made without its type at hand gets
};

namespace hook_detail {
// A hook that T declares where it cannot be named from here (privately) is T's own: the
// fallback counts it as overridden, as it does an overloaded name.
#define RS_HOOK_DETECTOR(Hook)                                \
  template <class T, class = void>                            \
  struct Hook##Overridden : std::true_type {};                \
  template <class T>                                          \
  struct Hook##Overridden<T, std::void_t<decltype(&T::Hook)>> \
      : std::bool_constant<!std::is_same_v<decltype(&T::Hook), void (Component::*)()>> {};
RS_HOOK_DETECTOR(FixedUpdate)
RS_HOOK_DETECTOR(Update)
RS_HOOK_DETECTOR(LateUpdate)
RS_HOOK_DETECTOR(OnGUI)
#undef RS_HOOK_DETECTOR
}  // namespace hook_detail

template <class T>
constexpr std::uint8_t HooksOf() {
  return (hook_detail::FixedUpdateOverridden<T>::value ? kHookFixedUpdate : 0) |
         (hook_detail::UpdateOverridden<T>::value ? kHookUpdate : 0) |
         (hook_detail::LateUpdateOverridden<T>::value ? kHookLateUpdate : 0) |
         (hook_detail::OnGUIOverridden<T>::value ? kHookOnGUI : 0);
}

// Makes a component that knows which hooks its type overrides.
template <class T>
std::unique_ptr<T> MakeComponent() {
  auto c = std::make_unique<T>();
  c->hooks_ = HooksOf<T>();
  return c;
}

}  // namespace engine
