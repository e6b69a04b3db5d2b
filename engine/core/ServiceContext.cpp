#include "engine/core/ServiceContext.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

namespace engine {

std::string TypeDisplayName(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  std::free(name);
  return out;
}

void ServiceContext::Put(const std::type_info& type, std::shared_ptr<void> service) {
  const std::type_index key(type);
  auto it = index_.find(key);
  if (it != index_.end()) {
    // The replaced service goes now; the new one takes the end of the install order.
    std::shared_ptr<void> old = std::move(entries_[it->second].service);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    index_.erase(it);
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].type, i);
    old.reset();
  }
  index_.emplace(key, entries_.size());
  entries_.push_back({key, std::move(service)});
}

void ServiceContext::Clear() {
  while (!entries_.empty()) {
    index_.erase(entries_.back().type);
    // Moved out first, so a destructor that looks services up sees a consistent context.
    std::shared_ptr<void> last = std::move(entries_.back().service);
    entries_.pop_back();
    last.reset();
  }
  index_.clear();
}

void ServiceContext::ThrowMissing(const std::type_info& type) {
  throw std::logic_error("no service " + TypeDisplayName(type) + " is installed in this world");
}

void ServiceContext::ThrowNull(const std::type_info& type) {
  throw std::logic_error("cannot install a null service " + TypeDisplayName(type));
}

}  // namespace engine
