#pragma once
// The optional data of a channel raise or a callback: none, an object reference, or a
// plain value held by reference (a copy, or a value the sender shares).

#include <memory>
#include <typeindex>
#include <typeinfo>

#include "engine/base/Object.h"

namespace engine {

class Payload {
 public:
  Payload() = default;
  Payload(std::nullptr_t) {}
  Payload(Object* obj) : object_(obj) {}
  template <class T>
  Payload(const Ref<T>& ref) : object_(ref.Get()) {}

  template <class T>
  static Payload Copy(T value) {
    Payload p;
    p.box_ = std::make_shared<T>(std::move(value));
    p.type_ = &typeid(T);
    return p;
  }
  template <class T>
  static Payload Share(std::shared_ptr<T> value) {
    Payload p;
    if (value) {
      p.box_ = std::move(value);
      p.type_ = &typeid(T);
    }
    return p;
  }

  bool IsNone() const { return !object_ && !box_; }
  Object* object() const { return object_.Get(); }

  // The object as T, or the held value when it is exactly a T; null otherwise.
  template <class T>
  T* As() const {
    if constexpr (std::is_base_of_v<Object, T>) {
      return dynamic_cast<T*>(object_.Get());
    } else {
      if (box_ && type_ && *type_ == typeid(T)) return static_cast<T*>(box_.get());
      return nullptr;
    }
  }
  // The held value shared, so a receiver can keep it.
  template <class T>
  std::shared_ptr<T> Shared() const {
    if (box_ && type_ && *type_ == typeid(T)) return std::static_pointer_cast<T>(box_);
    return nullptr;
  }

 private:
  Ref<Object> object_;
  std::shared_ptr<void> box_;
  const std::type_info* type_ = nullptr;
};

}  // namespace engine
