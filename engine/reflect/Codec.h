/*
 * ReadValue and CloneValue each pick one branch at compile time from the C++ type and recurse into
 * list elements, shared objects and record fields. A record's field list comes from RecordFields,
 * and each MemberField in it calls back into ReadValue or CloneValue for its own member, so
 * nesting follows the data. Failures are added to the ReadContext under the path that PathScope
 * objects keep, and reading goes on with the next field or element. References pass through
 * ResolveReference and then AdaptReference, which turns the object found into the type the field
 * wants.
 */
#pragma once
// Reading authored JSON into C++ values and cloning them, chosen by the C++ type:
// numbers, bools, text, vectors, colours, enums, Ref<T>, std::vector, std::shared_ptr,
// plain records (types with a static Describe), and self-reading types (ReadJson/CloneFrom).

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/json/Json.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

template <class T>
struct RecordBuilder;

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
}  // namespace detail

// Both expressions must compile for a type to qualify. With only one of them it falls through to
// the Record test, and then to a compile error when read or to plain assignment when cloned.
template <class T>
concept SelfCodec = requires(T& t, const T& ct, const Json& j, ReadContext& r, CloneContext& c) {
  T::ReadJson(t, j, r);
  t.CloneFrom(ct, c);
};

// Tested after SelfCodec in ReadValue and CloneValue, so a type with both is handled by its own
// functions there and its Describe goes unused.
template <class T>
concept Record = requires(RecordBuilder<T>& b) {
  T::Describe(b);
};

// Enum names for authored data: specialise to allow names besides numbers.
template <class E>
struct EnumNames {
  static constexpr bool defined = false;
};

// The same through functions, for enumerations whose names live in a table elsewhere.
template <class E>
struct EnumLookup {
  static constexpr bool defined = false;
  // static bool FromName(std::string_view name, E& out);
  // static bool IsValue(long long n);
};

const char* JsonKindName(const Json& j);

// Resolves a reference object ({"asset"}, {"object"}, {"component"}, {"template"}, or a
// resource kind such as {"sprite"}) to an Object; reports and returns null on failure.
Object* ResolveReference(const Json& j, ReadContext& ctx, const char* expected);
// The object as a T, itself or the first of its stand-ins that is one: a component of that
// type on a GameObject, a component's GameObject...
template <class T>
T* AdaptReference(Object* o) {
  if (!o) return nullptr;
  if (auto* t = dynamic_cast<T*>(o)) return t;
  for (size_t i = 0; Object* s = o->StandIn(i); ++i)
    if (auto* t = dynamic_cast<T*>(s)) return t;
  return nullptr;
}

std::string DemangledName(const std::type_info& t);
// A referenced object as an error names it when it is not what was expected: its type and
// name.
std::string DescribeReferenced(const Object& o);

template <class T>
std::string TypeNameOf() {
  // bool comes before the integral test because it is an integral type too and would otherwise be
  // named "int". Nested types recurse: a vector of vectors of int gives "list of list of int".
  if constexpr (std::is_same_v<T, bool>)
    return "bool";
  else if constexpr (std::is_same_v<T, std::string>)
    return "string";
  else if constexpr (std::is_enum_v<T>)
    return "enum";
  else if constexpr (std::is_integral_v<T>)
    return "int";
  else if constexpr (std::is_floating_point_v<T>)
    return "float";
  else if constexpr (std::is_same_v<T, Vector2>)
    return "Vector2";
  else if constexpr (std::is_same_v<T, Vector3>)
    return "Vector3";
  else if constexpr (std::is_same_v<T, Color>)
    return "Color";
  else if constexpr (std::is_same_v<T, Quaternion>)
    return "Rotation";
  else if constexpr (detail::IsVector<T>::value)
    return "list of " + TypeNameOf<typename T::value_type>();
  else if constexpr (detail::IsShared<T>::value)
    return TypeNameOf<typename T::element_type>();
  else
    return DemangledName(typeid(T));
}

// Returns false once it has reported an error. out needs room for maxCount floats; entries past
// the array's length keep what the caller put there.
bool ReadFloatArray(const Json& j, float* out, size_t minCount, size_t maxCount, ReadContext& ctx, const char* what);

// A value of the wrong kind is reported to ctx and leaves numbers, bools and strings unchanged,
// whereas a reference that cannot be resolved is reset to none.
template <class T>
void ReadValue(T& out, const Json& j, ReadContext& ctx);
template <class T>
void CloneValue(const T& src, T& dst, CloneContext& ctx);

// Describes the fields of a plain record type.
template <class T>
struct RecordBuilder {
  std::vector<std::unique_ptr<FieldOf<T>>> fields;
  template <class M>
  RecordBuilder& Field(const std::string& name, M T::*member);
};

// Describe runs on the first call for T only; the list then lives in a static, so the returned
// reference stays valid.
template <class T>
const std::vector<std::unique_ptr<FieldOf<T>>>& RecordFields() {
  static const auto fields = [] {
    RecordBuilder<T> b;
    T::Describe(b);
    // The move is required: a member of a local is not moved on return by itself, and a list of
    // unique_ptr cannot be copied.
    return std::move(b.fields);
  }();
  return fields;
}

// A field of C (which may be declared in a base D of C) read through an Owner reference.
template <class Owner, class C, class M, class D = C>
class MemberField final : public FieldOf<Owner> {
 public:
  MemberField(std::string name, M D::*member, std::optional<FieldLimit> limit = std::nullopt)
      : FieldOf<Owner>(std::move(name), limit), member_(member) {}
  const char* TypeName() const override {
    // Static so that the pointer from c_str outlives the call.
    static const std::string n = TypeNameOf<M>();
    return n.c_str();
  }
  void Read(Owner& owner, const Json& j, ReadContext& ctx) const override {
    // When Owner is a base of C this is an unchecked downcast, so the caller must pass an object
    // that really is a C.
    M& value = static_cast<C&>(owner).*member_;
    // Tells whether ReadValue failed, so a rejected value does not draw a second error from the
    // limit test.
    const size_t before = ctx.ErrorCount();
    ReadValue(value, j, ctx);
    if constexpr (std::is_integral_v<M> && !std::is_same_v<M, bool>) {
      const auto& limit = this->limit();
      if (!limit || ctx.ErrorCount() != before) return;
      // The value is already stored, so one outside the limit is reported yet stays in the field.
      // With limits 0 to 10, 12 gives "12 exceeds the limit of 10" and 10 passes.
      const auto v = static_cast<long long>(value);
      if (v > limit->max)
        ctx.Error(std::to_string(v) + " exceeds the limit of " + std::to_string(limit->max));
      else if (v < limit->min)
        ctx.Error(std::to_string(v) + " is below the lower limit of " + std::to_string(limit->min));
    }
  }
  void Clone(const Owner& src, Owner& dst, CloneContext& ctx) const override {
    CloneValue(static_cast<const C&>(src).*member_, static_cast<C&>(dst).*member_, ctx);
  }

 private:
  M D::*member_;
};

// Passes no limit, so integers in plain records get only the range check of their C++ type.
template <class T>
template <class M>
RecordBuilder<T>& RecordBuilder<T>::Field(const std::string& name, M T::*member) {
  fields.push_back(std::make_unique<MemberField<T, T, M>>(name, member));
  return *this;
}

template <class Owner>
void ReadFields(Owner& owner, const std::vector<std::unique_ptr<FieldOf<Owner>>>& fields, const Json& j,
                ReadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error(std::string("expected an object, found ") + JsonKindName(j));
    return;
  }
  // Walks the JSON keys rather than the fields, so a field the JSON omits keeps the value the
  // owner already had.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldOf<Owner>* f = nullptr;
    // The loop does not stop at a match: if two fields share a name, the later one is used.
    for (auto& fi : fields)
      if (fi->name() == it.key()) f = fi.get();
    // Opened before the unknown-field test so that this error points at the key as well.
    PathScope scope(ctx, it.key());
    if (!f) {
      ctx.Error("unknown field \"" + it.key() + "\"");
      continue;
    }
    f->Read(owner, it.value(), ctx);
  }
}

// {"param": NAME}, the one shape a parameter takes wherever a value goes.
inline bool IsParamRef(const Json& j) { return j.is_object() && j.size() == 1 && j.contains("param"); }

template <class T>
void ReadValue(T& out, const Json& j, ReadContext& ctx) {
  // Tested before the type branches, so a parameter can stand for a value of any type. The lambda
  // reads into the same out, but with the context it is handed, so errors land where the value was
  // authored.
  if (IsParamRef(j)) return ctx.ReadParam(j["param"], [&out](const Json& v, ReadContext& c) { ReadValue(out, v, c); });
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return ctx.Error(std::string("expected a bool, found ") + JsonKindName(j));
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    // A number must satisfy both tables if both are defined; with neither, the integer is cast as
    // it is.
    if (j.is_number_integer()) {
      const long long n = j.get<long long>();
      if constexpr (EnumLookup<T>::defined) {
        if (!EnumLookup<T>::IsValue(n)) return ctx.Error("no value " + std::to_string(n) + " in " + TypeNameOf<T>());
      }
      if constexpr (EnumNames<T>::defined) {
        bool known = false;
        for (auto& [name, value] : EnumNames<T>::names) known = known || static_cast<long long>(value) == n;
        if (!known) return ctx.Error("no value " + std::to_string(n) + " in " + TypeNameOf<T>());
      }
      out = static_cast<T>(n);
    } else if (j.is_string()) {
      if constexpr (EnumLookup<T>::defined) {
        if (!EnumLookup<T>::FromName(j.text(), out))
          ctx.Error("unknown name \"" + j.get<std::string>() + "\" for " + TypeNameOf<T>());
      } else if constexpr (EnumNames<T>::defined) {
        for (auto& [name, value] : EnumNames<T>::names)
          if (name == j.get<std::string>()) {
            out = value;
            return;
          }
        ctx.Error("unknown name \"" + j.get<std::string>() + "\" for " + TypeNameOf<T>());
      } else {
        ctx.Error("this enumeration is authored by number");
      }
    } else {
      ctx.Error(std::string("expected an enumeration number or name, found ") + JsonKindName(j));
    }
  } else if constexpr (std::is_integral_v<T>) {
    if (!j.is_number_integer()) return ctx.Error(std::string("expected an integer, found ") + JsonKindName(j));
    const long long v = j.get<long long>();
    // Compared before narrowing: for an unsigned 8-bit T, 300 is reported and out keeps its old
    // value instead of becoming 44.
    if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
        v > static_cast<long long>(std::numeric_limits<T>::max()))
      return ctx.Error("integer out of range");
    out = static_cast<T>(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return ctx.Error(std::string("expected a number, found ") + JsonKindName(j));
    // The test below is a negated <= so that NaN, which fails every comparison, is refused too.
    const double v = j.get<double>();
    // Converting a larger number is undefined; no authored value needs one.
    if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max())))
      return ctx.Error("number out of range for a float");
    out = static_cast<T>(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    // null means empty text here, while for bools, numbers and enums it is an error.
    if (j.is_null()) {
      out.clear();
      return;
    }
    if (!j.is_string()) return ctx.Error(std::string("expected a string, found ") + JsonKindName(j));
    out = j.get<std::string>();
  } else if constexpr (std::is_same_v<T, Vector2>) {
    float v[2] = {out.x, out.y};
    if (ReadFloatArray(j, v, 2, 2, ctx, "[x, y]")) out = {v[0], v[1]};
  } else if constexpr (std::is_same_v<T, Vector3>) {
    // Starts from the current value because two numbers are enough: [1, 2] sets x and y and leaves
    // z as it was.
    float v[3] = {out.x, out.y, out.z};
    if (ReadFloatArray(j, v, 2, 3, ctx, "[x, y, z]")) out = {v[0], v[1], v[2]};
  } else if constexpr (std::is_same_v<T, Color>) {
    // Alpha starts at 1, not at its current value, so three numbers always give alpha 1.
    float v[4] = {out.r, out.g, out.b, 1.0f};
    if (ReadFloatArray(j, v, 3, 4, ctx, "[r, g, b, a]")) out = {v[0], v[1], v[2], v[3]};
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    float v[3] = {0, 0, 0};
    if (ReadFloatArray(j, v, 3, 3, ctx, "Euler degrees [x, y, z]")) out = Quaternion::Euler(v[0], v[1], v[2]);
  } else if constexpr (detail::IsRef<T>::value) {
    using Target = std::remove_cv_t<std::remove_reference_t<decltype(*out.Get())>>;
    if (j.is_null()) {
      out.Reset();
      return;
    }
    static const std::string expected = TypeNameOf<Target>();
    Object* o = ResolveReference(j, ctx, expected.c_str());
    if (!o) {
      // Drops the old target so that a failed reference does not keep pointing at it; the error is
      // left to ResolveReference.
      out.Reset();
      return;
    }
    Target* t = AdaptReference<Target>(o);
    if (!t) {
      ctx.Error("refers to " + DescribeReferenced(*o) + ", expected " + expected);
      out.Reset();
      return;
    }
    out = Ref<Target>(t);
  } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
    // This vector packs its bits, so out[i] cannot bind to a bool reference; each element goes
    // through a local, and one that fails to read stays false.
    if (!j.is_array()) return ctx.Error(std::string("expected an array, found ") + JsonKindName(j));
    out.assign(j.size(), false);
    for (size_t i = 0; i < j.size(); ++i) {
      PathScope scope(ctx, i);
      bool b = false;
      ReadValue(b, j[i], ctx);
      out[i] = b;
    }
  } else if constexpr (detail::IsVector<T>::value) {
    if (!j.is_array()) return ctx.Error(std::string("expected an array, found ") + JsonKindName(j));
    // Without the clear, elements kept from an earlier value would retain fields that the new JSON
    // omits.
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      PathScope scope(ctx, i);
      ReadValue(out[i], j[i], ctx);
    }
  } else if constexpr (detail::IsShared<T>::value) {
    using E = typename T::element_type;
    // A new object is filled and then swapped in, so other holders of the old one see no change.
    // null does not give an empty pointer; it is passed on to E's own branch.
    auto fresh = std::make_shared<E>();
    ReadValue(*fresh, j, ctx);
    out = std::move(fresh);
  } else if constexpr (SelfCodec<T>) {
    T::ReadJson(out, j, ctx);
  } else if constexpr (Record<T>) {
    ReadFields<T>(out, RecordFields<T>(), j, ctx);
  } else {
    // The condition depends on T, so it fails only when an unsupported type is actually used.
    static_assert(sizeof(T) == 0, "no codec for this field type");
  }
}

template <class T>
void CloneValue(const T& src, T& dst, CloneContext& ctx) {
  if constexpr (detail::IsRef<T>::value) {
    using Target = std::remove_cv_t<std::remove_reference_t<decltype(*src.Get())>>;
    // Map returns a plain Object, hence the cast back; a null result or one of another type leaves
    // dst empty.
    Object* mapped = ctx.Map(src.Get());
    dst = Ref<Target>(mapped ? dynamic_cast<Target*>(mapped) : nullptr);
  } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
    dst = src;
  } else if constexpr (detail::IsVector<T>::value) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) CloneValue(src[i], dst[i], ctx);
  } else if constexpr (detail::IsShared<T>::value) {
    if (!src) {
      dst.reset();
      return;
    }
    // Every pointer gets its own copy, so two fields sharing one object in src end up with two
    // objects in dst.
    auto fresh = std::make_shared<typename T::element_type>();
    CloneValue(*src, *fresh, ctx);
    dst = std::move(fresh);
  } else if constexpr (SelfCodec<T>) {
    dst.CloneFrom(src, ctx);
  } else if constexpr (Record<T>) {
    // Members that Describe does not list keep whatever dst already held.
    for (auto& f : RecordFields<T>()) f->Clone(src, dst, ctx);
  } else {
    // Unlike ReadValue, this accepts an unknown type, and references inside one would still point
    // at the originals.
    dst = src;
  }
}

}  // namespace engine
