#pragma once
// A serialized reference to any asset or component that implements interface I.

#include "engine/base/Object.h"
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
    Object* found = dynamic_cast<I*>(o) ? o : nullptr;
    // A GameObject stands for its first implementing component.
    for (size_t i = 0; !found && o->StandIn(i); ++i)
      if (dynamic_cast<I*>(o->StandIn(i))) found = o->StandIn(i);
    if (!found) {
      ctx.Error("\"" + o->name() + "\" is not " + expected);
      return;
    }
    out.ref_ = Ref<Object>(found);
  }
  void CloneFrom(const InterfaceRef& src, CloneContext& ctx) { ref_ = Ref<Object>(ctx.Map(src.ref_.Get())); }

 private:
  Ref<Object> ref_;
};

}  // namespace engine
