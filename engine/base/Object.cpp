/*
 * Numbers objects from 1 in creation order and clears the shared alive flag on destruction, so
 * remaining handles read as none.
 */
#include "engine/base/Object.h"

#include "engine/reflect/Registry.h"

namespace engine {

static int NextInstanceId() {
  static int next = 0;
  return ++next;
}

Object::Object() : instanceId_(NextInstanceId()), control_(std::make_shared<ObjectControl>()) {}

Object::~Object() { control_->alive = false; }

const TypeInfo* Object::GetTypeInfo() const { return Registry::Get().Find(typeid(*this)); }

}  // namespace engine
