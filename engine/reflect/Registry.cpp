/*
 * Holds the registered types, looked up by C++ type or by name, and the parts of JSON reading that
 * need no template. Insert indexes each type, and a TypeInfo finds its base through the same
 * registry. Queries over fields, checks and methods then follow that chain: the ForEach functions
 * go from the base down, the Find functions from the derived type up. ResolveReference uses the
 * registry to match components and leaves the loading to the ReadContext.
 */
#include "engine/reflect/Registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

namespace engine {

const char* ArgKindName(ArgKind k) {
  const char* name = "none";
  VisitArgType(k, [&]<class T>() { name = ArgType<T>::name; });
  return name;
}

std::string DemangledName(const std::type_info& t) {
  int status = 0;
  // The result is allocated with malloc, so it is copied into a string and released with free. On
  // failure the raw name is used, and freeing null does nothing.
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : t.name();
  std::free(d);
  return out;
}

const char* JsonKindName(const Json& j) {
  switch (j.type()) {
    case Json::Type::Null:
      return "null";
    case Json::Type::Object:
      return "an object";
    case Json::Type::Array:
      return "an array";
    case Json::Type::String:
      return "a string";
    case Json::Type::Bool:
      return "a bool";
    case Json::Type::Integer:
      return "an integer";
    case Json::Type::Float:
      return "a number";
  }
  // Reached only for a kind the switch does not list; having no default case lets the compiler
  // warn about one left out.
  return "an unsupported value";
}

bool ReadFloatArray(const Json& j, float* out, size_t minCount, size_t maxCount, ReadContext& ctx, const char* what) {
  // The size is tested before anything is written, which keeps the loop within out. Four numbers
  // where three are expected give "found an array of 4 values".
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
    ctx.Error(std::string("expected ") + what + ", found " + JsonKindName(j) +
              (j.is_array() ? " of " + std::to_string(j.size()) + " values" : ""));
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      // The index is pushed just for this error. Earlier elements are already in out by now, so
      // callers should read into a temporary and use it only on true, as ReadValue does.
      PathScope s(ctx, i);
      ctx.Error(std::string("expected a number, found ") + JsonKindName(j[i]));
      return false;
    }
    out[i] = j[i].get<float>();
  }
  return true;
}

std::string DescribeReferenced(const Object& o) {
  return (o.GetTypeInfo() ? o.GetTypeInfo()->name() : DemangledName(typeid(o))) + " \"" + o.name() + "\"";
}

Object* ResolveReference(const Json& j, ReadContext& ctx, const char* expected) {
  // Exactly one key is allowed, because the key itself chooses how the value is resolved.
  if (!j.is_object() || j.size() != 1) {
    ctx.Error(std::string("expected a reference to ") + expected +
              " ({\"asset\": path}, {\"template\": path}, {\"object\": id} or {\"component\": [id, type]}), found " +
              JsonKindName(j));
    return nullptr;
  }
  const auto first = j.begin();
  const std::string key = first.key();
  const Json& value = first.value();
  if (key == "component") {
    if (!value.is_array() || value.size() != 2 || !value[0].is_string() || !value[1].is_string()) {
      ctx.Error("a component reference is [\"objectId\", \"TypeName\"]");
      return nullptr;
    }
    Object* go = ctx.ResolveLocalObject(value[0].get<std::string>());
    if (!go) return nullptr;
    const std::string typeName = value[1].get<std::string>();
    const TypeInfo* want = Registry::Get().Find(typeName);
    if (!want) {
      ctx.Error("unknown type \"" + typeName + "\"");
      return nullptr;
    }
    // A scene object's stand-ins are its components.
    for (size_t i = 0; Object* c = go->StandIn(i); ++i) {
      const TypeInfo* have = c->GetTypeInfo();
      if (have && have->IsA(want)) return c;
    }
    ctx.Error("object \"" + value[0].get<std::string>() + "\" has no " + typeName);
    return nullptr;
  }
  if (!value.is_string()) {
    ctx.Error("\"" + key + "\" must be a string");
    return nullptr;
  }
  const std::string s = value.get<std::string>();
  if (key == "object") return ctx.ResolveLocalObject(s);
  if (key == "asset") return ctx.LoadAsset(s);
  if (key == "template") return ctx.LoadTemplate(s);
  // Any other key is taken as a resource kind, so a misspelt "asset" also ends up here.
  return ctx.LoadResource(key, s);
}

const TypeInfo* TypeInfo::base() const {
  if (!hasBase_) return nullptr;
  // Looked up on first use and then kept; a failed lookup leaves base_ null and is tried again on
  // the next call.
  if (!base_) base_ = Registry::Get().Find(baseType_);
  return base_;
}

bool TypeInfo::IsA(const TypeInfo* other) const {
  // Starts at this type, so a type counts as its own kind; a null other gives false.
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == other) return true;
  return false;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
  // Base first, so inherited fields are visited before the type's own.
  if (const TypeInfo* b = base()) b->ForEachField(fn);
  for (auto& f : fields_) fn(*f);
}

void TypeInfo::ForEachCheck(const std::function<void(const CheckFn&)>& fn) const {
  if (const TypeInfo* b = base()) b->ForEachCheck(fn);
  for (auto& c : checks_) fn(c);
}

const FieldInfo* TypeInfo::FindField(const std::string& name) const {
  // The most derived type is searched first, so its field hides a base's field of the same name.
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& f : t->fields_)
      if (f->name() == name) return f.get();
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& name) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& m : t->methods_)
      if (m.name == name) return &m;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& name, bool withArg) const {
  // A method of the wanted shape wins even when it sits further up the chain than one of the other
  // shape. If there is none, the name alone decides, so the result may not match withArg.
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& m : t->methods_)
      if (m.name == name && (m.arg != ArgKind::None) == withArg) return &m;
  return FindMethod(name);
}

Registry& Registry::Get() {
  // Created on the first call, so code that runs during static initialisation can already use it.
  static Registry registry;
  return registry;
}

void Registry::RefuseBase(const std::string& name, const std::type_info& base) {
  throw std::logic_error("type \"" + name + "\" has the base " + DemangledName(base) +
                         ", which is not registered; register the base first");
}

TypeInfo& Registry::Insert(std::unique_ptr<TypeInfo> info) {
  // Both keys are checked before anything is stored, so a refused type leaves the registry as it
  // was.
  if (byName_.count(info->name()) || byType_.count(info->type()))
    throw std::logic_error("type registered twice: " + info->name());
  // Taken before the move: types_ owns the object and the maps hold plain pointers, which stay
  // valid because moving a unique_ptr does not move what it points to.
  TypeInfo& ref = *info;
  byType_[info->type()] = &ref;
  byName_[info->name()] = &ref;
  types_.push_back(std::move(info));
  return ref;
}

const TypeInfo* Registry::Find(const std::type_info& t) const { return Find(std::type_index(t)); }

const TypeInfo* Registry::Find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

void Registry::Once(const std::string& key, const std::function<void(Registry&)>& fn) {
  if (done_[key]) return;
  // Marked before fn runs, so a nested call with the same key returns at once. If fn throws, the
  // key stays marked and fn is not run again.
  done_[key] = true;
  fn(*this);
}

}  // namespace engine
