/*
 * Turns an authored JSON array into bindings of a resolved target and method, remaps them when a
 * list is cloned, and calls them in order. An entry whose target, method or argument fails is left
 * out, and the entries after it are still read. Because matching arguments to methods is settled
 * while reading, invocation only has to test that the target and the method are there.
 */
#include "engine/core/CallbackList.h"

#include "engine/reflect/Codec.h"
#include "engine/reflect/Registry.h"

namespace engine {

// Returns true only when `out` was set. The lambda runs with the C++ type that belongs to m.arg,
// and `ok` carries the result out because a return in there leaves only the lambda.
static bool ReadConstant(const Json& j, const MethodInfo& m, Value& out, ReadContext& ctx) {
  bool ok = false;
  VisitArgType(m.arg, [&]<class T>() {
    if constexpr (std::is_same_v<T, Ref<Object>>) {
      // An authored null is a legal object argument: it becomes a null object and skips the
      // acceptsObject test.
      if (j.is_null()) {
        out = Value(static_cast<Object*>(nullptr));
        ok = true;
        return;
      }
      Object* o = ResolveReference(j, ctx, m.argTypeName.c_str());
      if (!o) return;
      if (m.acceptsObject && !m.acceptsObject(o)) {
        ctx.Error("method \"" + m.name + "\" takes " + m.argTypeName + ", the reference is not one");
        return;
      }
      out = Value(o);
      ok = true;
    } else {
      if (!ArgType<T>::Fits(j)) {
        ctx.Error("method \"" + m.name + "\" takes " + ArgKindName(m.arg) + ", found " + JsonKindName(j));
        return;
      }
      T v{};
      // ReadValue's failure shows only in the error count. If it was 2 before and is 3 after, the
      // value is dropped.
      const size_t before = ctx.ErrorCount();
      ReadValue(v, j, ctx);  // ranges and sizes
      if (ctx.ErrorCount() != before) return;
      out = Value(std::move(v));
      ok = true;
    }
  });
  return ok;
}

void CallbackBindings::ReadBindings(CallbackBindings& out, const Json& j, ReadContext& ctx, ArgKind dynamicKind) {
  // Cleared before any check, so reading again replaces the old bindings, and a null or a wrong
  // kind of value leaves the list empty.
  out.bindings_.clear();
  if (j.is_null()) return;
  if (!j.is_array()) {
    ctx.Error(std::string("a callback list is an array of {\"target\", \"method\", \"arg\"}, found ") +
              JsonKindName(j));
    return;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    PathScope at(ctx, i);
    const auto& b = j[i];
    if (!b.is_object() || !b.contains("target") || !b.contains("method")) {
      ctx.Error("a binding needs \"target\" and \"method\"");
      continue;
    }
    // An unknown field is reported but does not by itself drop the binding.
    for (auto it = b.begin(); it != b.end(); ++it)
      if (it.key() != "target" && it.key() != "method" && it.key() != "arg" && it.key() != "dynamic") {
        PathScope k(ctx, it.key());
        ctx.Error("unknown binding field \"" + it.key() + "\"");
      }
    CallbackBinding binding;
    Object* target = nullptr;
    {
      PathScope t(ctx, "target");
      target = ResolveReference(b["target"], ctx, "an object");
    }
    if (!target) continue;
    bool readArg = false;
    {
      // Problems with the method or with how it is called are reported at "method".
      PathScope mscope(ctx, "method");
      if (!b["method"].is_string()) {
        ctx.Error("\"method\" must be a string");
        continue;
      }
      const std::string name = b["method"].get<std::string>();
      const TypeInfo* type = target->GetTypeInfo();
      const bool withArg = b.contains("arg") || (b["dynamic"].is_boolean() && b["dynamic"].get<bool>());
      const MethodInfo* m = type ? type->FindMethod(name, withArg) : nullptr;
      if (!m) {
        ctx.Error("unknown method \"" + name + "\" on " + (type ? type->name() : std::string("an unregistered type")));
        continue;
      }
      binding.target = Ref<Object>(target);
      binding.method = m;
      bool dyn = false;
      if (b.contains("dynamic")) {
        if (!b["dynamic"].is_boolean()) {
          ctx.Error("\"dynamic\" must be a bool");
          continue;
        }
        dyn = b["dynamic"].get<bool>();
      }
      if (dyn) {
        // A list that passes nothing has the kind None. The first test refuses "dynamic" there
        // even for a method without an argument, whose kind would otherwise compare equal.
        if (dynamicKind == ArgKind::None || m->arg != dynamicKind) {
          ctx.Error("method \"" + name + "\" takes " + ArgKindName(m->arg) + "; this list passes " +
                    ArgKindName(dynamicKind));
          continue;
        }
        binding.dynamic = true;
      } else if (m->arg != ArgKind::None) {
        if (!b.contains("arg")) {
          ctx.Error("method \"" + name + "\" takes " + ArgKindName(m->arg) + "; give \"arg\" or \"dynamic\": true");
          continue;
        }
        // Only noted here. The constant is read after this scope closes, so that its errors are
        // placed at "arg" and not at "method".
        readArg = true;
      } else if (b.contains("arg")) {
        ctx.Error("method \"" + name + "\" takes no argument");
        continue;
      }
    }
    if (readArg) {
      PathScope a(ctx, "arg");
      if (!ReadConstant(b["arg"], *binding.method, binding.arg, ctx)) continue;
    }
    out.bindings_.push_back(std::move(binding));
  }
}

void CallbackBindings::CloneBindings(const CallbackBindings& src, CloneContext& ctx) {
  bindings_ = src.bindings_;
  for (auto& b : bindings_) {
    // The plain copy still points at the source's objects, so the target goes through the clone's
    // map, and so does a constant argument that is an object.
    b.target = Ref<Object>(ctx.Map(b.target.Get()));
    if (b.arg.kind() == ArgKindOf<Ref<Object>>) b.arg = Value(ctx.Map(b.arg.AsObject()));
  }
}

void CallbackBindings::InvokeBindings(const Value* dynamicArg) const {
  // Index loop: a callback may not add bindings, but it may destroy targets.
  for (size_t i = 0; i < bindings_.size(); ++i) {
    const CallbackBinding& b = bindings_[i];
    // Fetched just before the call, not gathered ahead, since an earlier callback in this pass may
    // have destroyed it.
    Object* target = b.target.Get();
    if (!target || !b.method) continue;
    // A list without an argument passes null here, and its bindings then get their stored
    // constant.
    if (b.dynamic && dynamicArg)
      b.method->call(*target, *dynamicArg);
    else
      b.method->call(*target, b.arg);
  }
}

}  // namespace engine
