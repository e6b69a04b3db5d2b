#pragma once
// A serialized reference to any asset or component that implements interface I.

#include "engine/core/Object.h"
#include "engine/reflect/Codec.h"

namespace engine {

template <class I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  explicit InterfaceRef(Object* o) : ref_(o) {}
  // None when unset, destroyed, or not an implementer.
  I* Get() const { return dynamic_cast<I*>(ref_.Get()); }
  explicit operator bool() const { return Get() != nullptr; }
  I* operator->() const { return Get(); }
  Object* object() const { return ref_.Get(); }

  static void ReadJson(InterfaceRef& out, const Json& j, ReadContext& ctx) {
    out.ref_.Reset();
    if (j.is_null()) return;
    static const std::string expected = "an implementer of " + DemangledName(typeid(I));
    Object* o = ResolveReference(j, ctx, expected.c_str());
    if (!o) return;
    if (!dynamic_cast<I*>(o)) {
      // A GameObject stands for its first implementing component.
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        for (auto& c : go->components())
          if (dynamic_cast<I*>(c.get())) {
            out.ref_ = Ref<Object>(c.get());
            return;
          }
      }
      ctx.Error("\"" + o->name() + "\" is not " + expected);
      return;
    }
    out.ref_ = Ref<Object>(o);
  }
  void CloneFrom(const InterfaceRef& src, CloneContext& ctx) { ref_ = Ref<Object>(ctx.Map(src.ref_.Get())); }

 private:
  Ref<Object> ref_;
};

}  // namespace engine
