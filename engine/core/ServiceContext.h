#pragma once
// A world's services, keyed by the interface type they are installed as. Modules above
// the core install their services here, so the core never needs to know them.

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Readable name of a type for messages ("engine::SettingsStore", not a mangled name).
std::string TypeDisplayName(const std::type_info& type);

class ServiceContext {
 public:
  ServiceContext() = default;
  ~ServiceContext() { Clear(); }
  ServiceContext(const ServiceContext&) = delete;
  ServiceContext& operator=(const ServiceContext&) = delete;

  // Replaces an earlier service of the same type (the earlier one is destroyed).
  template <class T>
  T& Install(std::unique_ptr<T> service) {
    if (!service) ThrowNull(typeid(T));
    T& ref = *service;
    Put(typeid(T), std::shared_ptr<void>(std::move(service)));
    return ref;
  }
  // The installed T is installed again as its interface I too (the content loader as the
  // resource kinds media registers with). It lives while either is installed.
  template <class I, class T>
  I& InstallAs() {
    static_assert(std::is_base_of_v<I, T>, "a service is installed again only as an interface it implements");
    auto it = index_.find(std::type_index(typeid(T)));
    if (it == index_.end()) ThrowMissing(typeid(T));
    const std::shared_ptr<void>& owner = entries_[it->second].service;
    I* as = static_cast<T*>(owner.get());
    Put(typeid(I), std::shared_ptr<void>(owner, static_cast<void*>(as)));
    return *as;
  }
  // Throws std::logic_error naming T when no T is installed.
  template <class T>
  T& Get() const {
    if (T* t = TryGet<T>()) return *t;
    ThrowMissing(typeid(T));
  }
  template <class T>
  T* TryGet() const {
    auto it = index_.find(std::type_index(typeid(T)));
    return it == index_.end() ? nullptr : static_cast<T*>(entries_[it->second].service.get());
  }
  template <class T>
  bool Has() const {
    return TryGet<T>() != nullptr;
  }
  // Destroys every service, the latest installed first (later services may use earlier ones).
  void Clear();

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> service;
  };
  void Put(const std::type_info& type, std::shared_ptr<void> service);
  [[noreturn]] static void ThrowMissing(const std::type_info& type);
  [[noreturn]] static void ThrowNull(const std::type_info& type);

  std::vector<Entry> entries_;  // install order
  std::unordered_map<std::type_index, size_t> index_;
};

}  // namespace engine
