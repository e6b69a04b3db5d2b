#pragma once
// What the registry knows of a type: name, base, serialized fields, callable methods.

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/json/Json.h"
#include "engine/reflect/Value.h"

namespace engine {

class ReadContext;
class CloneContext;
class CheckContext;

// Bounds on an authored count the game allocates or indexes by (a pool size, a row
// length, a track number): a value outside them is an error of the file, not a size to
// grow to.
struct FieldLimit {
  long long min = std::numeric_limits<long long>::min();
  long long max = std::numeric_limits<long long>::max();
};
constexpr FieldLimit AtMost(long long max) { return {std::numeric_limits<long long>::min(), max}; }
constexpr FieldLimit Between(long long min, long long max) { return {min, max}; }

// One serialized field of an Owner (an Object, or a plain record type).
template <class Owner>
class FieldOf {
 public:
  explicit FieldOf(std::string name, std::optional<FieldLimit> limit = std::nullopt)
      : name_(std::move(name)), limit_(limit) {}
  virtual ~FieldOf() = default;
  const std::string& name() const { return name_; }
  const std::optional<FieldLimit>& limit() const { return limit_; }
  virtual const char* TypeName() const = 0;
  virtual void Read(Owner& owner, const Json& j, ReadContext& ctx) const = 0;
  virtual void Clone(const Owner& src, Owner& dst, CloneContext& ctx) const = 0;

 private:
  std::string name_;
  std::optional<FieldLimit> limit_;
};

using FieldInfo = FieldOf<Object>;

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // For object arguments: whether an object fits the parameter.
  std::function<bool(Object*)> acceptsObject;
  std::string argTypeName;
  std::function<void(Object& target, const Value& arg)> call;
};

class TypeInfo {
 public:
  enum class Kind { Component, Asset, GameObject, Other };

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  const TypeInfo* base() const;
  bool IsA(const TypeInfo* other) const;
  bool IsAbstract() const { return !create_; }
  std::unique_ptr<Object> Create() const { return create_ ? create_() : nullptr; }
  std::type_index type() const { return type_; }

  // Own and inherited, base fields first.
  void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
  const FieldInfo* FindField(const std::string& name) const;
  const MethodInfo* FindMethod(const std::string& name) const;
  // Where a name is bound twice, once without and once with an argument (Play(), Play(limit)):
  // the one that takes an argument when `withArg`, else the one that takes none; otherwise as
  // FindMethod.
  const MethodInfo* FindMethod(const std::string& name, bool withArg) const;
  const std::vector<std::unique_ptr<FieldInfo>>& ownFields() const { return fields_; }
  const std::vector<MethodInfo>& ownMethods() const { return methods_; }
  // The type's own rules over a built object (engine/reflect/ContentCheck.h), base first.
  using CheckFn = std::function<void(const Object& built, CheckContext& ctx)>;
  void ForEachCheck(const std::function<void(const CheckFn&)>& fn) const;

 private:
  friend class Registry;
  template <class C>
  friend class TypeBuilder;
  TypeInfo(std::string name, std::type_index type, std::type_index baseType, bool hasBase)
      : name_(std::move(name)), type_(type), baseType_(baseType), hasBase_(hasBase) {}

  std::string name_;
  std::type_index type_;
  std::type_index baseType_;
  bool hasBase_;
  mutable const TypeInfo* base_ = nullptr;
  Kind kind_ = Kind::Other;
  std::function<std::unique_ptr<Object>()> create_;
  std::vector<std::unique_ptr<FieldInfo>> fields_;
  std::vector<MethodInfo> methods_;
  std::vector<CheckFn> checks_;
};

}  // namespace engine
