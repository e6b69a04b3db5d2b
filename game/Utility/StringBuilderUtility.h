#pragma once
// Text helpers for the short texts the game builds: analytics event names,
// level numbers, timer labels and rich-text colour tags.
//
// The builders reuse one shared buffer, so they are for the main thread only;
// each returns its own copy, which stays valid after later calls.
// Upper/lower casing is ASCII only; other bytes of UTF-8 text pass unchanged.

#include <cstddef>
#include <cstring>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Math.h"
#include "engine/core/TextFormat.h"

class StringBuilderUtility {
 public:
  static constexpr const char allCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

  // The text forms of all values, joined with no separator. A value may be
  // an integer, bool ("True"/"False"), char, float, double, any kind of
  // text, or a range of such values (each element joins in turn). Null
  // C strings and nullptr contribute nothing.
  template <class... Values>
  static std::string AppendJoin(const Values&... values) {
    std::string& builder = sb();
    builder.clear();
    (AppendTextForm(builder, values), ...);
    return builder;
  }

  template <class Value>
  static std::string Append(const Value& param) {
    return AppendJoin(param);
  }

  // A leading "0" for anything not above 9: 7 -> "07", 10 -> "10".
  static std::string ConvertNumber(int number);
  // MM:SS, minutes not capped (6000 -> "100:00"). Negative or NaN input
  // reads as 0.
  static std::string TimeMinuteSecond(float timeRemaining);

  static std::string CreateTextColor(const std::string& infor, engine::Color color);
  static std::string CreateTextColorClear(const std::string& infor);
  // A transparent dot: one dot of blank in rich text.
  static std::string Space();

  // True for null, empty and white-space-only text (Unicode white space).
  static bool IsEmpty(std::string_view infor);
  static bool IsEmpty(const char* infor);
  // Case-insensitive equality; false when either text is blank.
  static bool CompareString(std::string_view valueA, std::string_view valueB);
  static bool CompareString(const char* valueA, const char* valueB);
  // Null reads as empty text for both.
  static std::string UppperFirstLetter(std::string_view value);
  static std::string UppperFirstLetter(const char* value);
  // Drops the whole first character, however many UTF-8 bytes it takes.
  static std::string RemoveFirstLetter(std::string_view value);
  static std::string RemoveFirstLetter(const char* value);

 private:
  template <class>
  static constexpr bool kUnsupported = false;

  // The shared builder, made on first use.
  static std::string& sb();

  template <class T>
  static void AppendTextForm(std::string& out, const T& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, std::nullptr_t>) {
    } else if constexpr (std::is_same_v<U, bool>) {
      out += value ? "True" : "False";
    } else if constexpr (std::is_same_v<U, char>) {
      out += value;
    } else if constexpr (std::is_same_v<U, wchar_t> || std::is_same_v<U, char8_t> || std::is_same_v<U, char16_t> ||
                         std::is_same_v<U, char32_t>) {
      static_assert(kUnsupported<U>, "wide characters have no text form here; pass UTF-8 text");
    } else if constexpr (std::is_integral_v<U>) {
      if constexpr (std::is_signed_v<U>)
        out += engine::text::FormatInt(static_cast<long long>(value));
      else
        out += std::to_string(static_cast<unsigned long long>(value));
    } else if constexpr (std::is_same_v<U, float>) {
      out += engine::text::FormatFloat(value);
    } else if constexpr (std::is_floating_point_v<U>) {
      out += engine::text::FormatDouble(static_cast<double>(value));
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
      if (value) out += value;
    } else if constexpr (std::is_array_v<U> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<U>>, char>) {
      // A char buffer ends at its first NUL, or at its end if it has none.
      constexpr std::size_t n = std::extent_v<U>;
      const void* nul = std::memchr(value, '\0', n);
      out.append(value, nul ? static_cast<const char*>(nul) - value : n);
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
      out += std::string_view(value);
    } else if constexpr (std::ranges::input_range<const U>) {
      for (const auto& element : value) AppendTextForm(out, element);
    } else {
      static_assert(kUnsupported<U>, "no text form for this type");
    }
  }
};
