#pragma once
// The JSON the content loader reads: a compact, read-only document over the file's own
// bytes. It reads far faster than a general JSON library because it builds no maps and
// copies no strings; authored data only ever reads it front to back.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Json {
 public:
  enum class Type : uint8_t { Null, Bool, Integer, Float, String, Array, Object };
  struct Member;

  Json() = default;

  Type type() const { return type_; }
  bool is_null() const { return type_ == Type::Null; }
  bool is_boolean() const { return type_ == Type::Bool; }
  bool is_number() const { return type_ == Type::Integer || type_ == Type::Float; }
  bool is_number_integer() const { return type_ == Type::Integer; }
  bool is_string() const { return type_ == Type::String; }
  bool is_array() const { return type_ == Type::Array; }
  bool is_object() const { return type_ == Type::Object; }

  // Elements of an array, or members of an object.
  size_t size() const { return count_; }
  const Json& operator[](size_t index) const;
  // The member's value, or a null value when the object has no such member.
  const Json& operator[](std::string_view key) const;
  bool contains(std::string_view key) const;

  template <class T>
  T get() const {
    if constexpr (std::is_same_v<T, bool>) {
      return b_;
    } else if constexpr (std::is_same_v<T, std::string>) {
      return std::string(text_);
    } else if constexpr (std::is_integral_v<T>) {
      return type_ == Type::Float ? static_cast<T>(d_) : static_cast<T>(i_);
    } else {
      static_assert(std::is_floating_point_v<T>, "get<bool|integer|float|std::string>");
      return type_ == Type::Integer ? static_cast<T>(i_) : static_cast<T>(d_);
    }
  }
  std::string_view text() const { return text_; }

  // Object members in file order.
  class Iterator {
   public:
    Iterator(const Member* m) : m_(m) {}
    const std::string& key() const;
    const Json& value() const;
    Iterator& operator++();
    bool operator!=(const Iterator& o) const { return m_ != o.m_; }
    bool operator==(const Iterator& o) const { return m_ == o.m_; }

   private:
    const Member* m_;
  };
  Iterator begin() const;
  Iterator end() const;

 private:
  friend class JsonDocument;
  friend class JsonParser;
  Type type_ = Type::Null;
  bool b_ = false;
  uint32_t count_ = 0;
  int64_t i_ = 0;
  double d_ = 0;
  std::string_view text_;
  const Json* items_ = nullptr;      // arrays
  const Member* members_ = nullptr;  // objects
};

struct Json::Member {
  std::string key;  // short keys stay inside the string itself
  Json value;
};

// Owns the bytes and the nodes a parsed document points into.
class JsonDocument {
 public:
  // Parses `text`; on failure returns false with "line L, column C: what" in `error`.
  bool Parse(std::string text, std::string& error);
  const Json& root() const { return root_; }

 private:
  friend class JsonParser;
  std::string text_;
  std::vector<std::unique_ptr<Json[]>> arrays_;
  std::vector<std::unique_ptr<Json::Member[]>> objects_;
  std::vector<std::unique_ptr<std::string>> decoded_;  // strings that had escapes
  Json root_;
};

}  // namespace engine
