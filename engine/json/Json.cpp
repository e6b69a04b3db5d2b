/*
 * Parses JSON text in one recursive pass into a tree of small nodes, and gives read access to that
 * tree. JsonDocument::Parse takes over the text, drops the previous tree and runs a JsonParser,
 * whose methods move one shared cursor and fill the node they are handed. Strings point into the
 * document's text or its decoded copies, and containers point to blocks the document owns, so all
 * of them hold only until the next Parse or the document's end. A failure returns false up through
 * the levels, and the cursor's resting place becomes the reported line and column.
 */
#include "engine/json/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

#include "engine/json/FloatText.h"

namespace engine {

namespace {
// Returned by reference for a failed lookup. It is itself neither array nor object, so a chain
// such as root["a"]["b"] with no "a" ends here again instead of crashing.
const Json kNull;
}

const Json& Json::operator[](size_t index) const {
  if (type_ != Type::Array || index >= count_) return kNull;
  return items_[index];
}

// Scans the members in file order, so a lookup costs time in proportion to the object's size. The
// parser refuses duplicate keys, so the first match is the only one.
const Json& Json::operator[](std::string_view key) const {
  if (type_ == Type::Object)
    for (uint32_t i = 0; i < count_; ++i)
      if (members_[i].key == key) return members_[i].value;
  return kNull;
}

// Tells a member whose value is null from one that is absent, which operator[] cannot do.
bool Json::contains(std::string_view key) const {
  if (type_ == Type::Object)
    for (uint32_t i = 0; i < count_; ++i)
      if (members_[i].key == key) return true;
  return false;
}

Json::Iterator& Json::Iterator::operator++() {
  ++m_;
  return *this;
}
const std::string& Json::Iterator::key() const { return m_->key; }
const Json& Json::Iterator::value() const { return m_->value; }
// For anything but an object both ends are null, so a loop over it runs zero times.
Json::Iterator Json::begin() const { return Iterator(type_ == Type::Object ? members_ : nullptr); }
Json::Iterator Json::end() const { return Iterator(type_ == Type::Object ? members_ + count_ : nullptr); }

// Recursive descent over the document's text, one parser for each Parse call. Methods that return
// false to report an error first put the message in why_ and leave p_ where Fail should point.
class JsonParser {
 public:
  // p_ is declared before end_ and begin_, so it is set by the time their initialisers read it;
  // keep the fields in that order.
  JsonParser(JsonDocument& doc) : doc_(doc), p_(doc.text_.data()), end_(p_ + doc.text_.size()), begin_(p_) {}

  bool Run(std::string& error) {
    SkipSpace();
    if (!Value(doc_.root_, 0)) return Fail(error);
    SkipSpace();
    if (p_ != end_) {
      why_ = "unexpected text after the document";
      return Fail(error);
    }
    return true;
  }

 private:
  bool Fail(std::string& error) {
    int line = 1, column = 1;
    for (const char* c = begin_; c < p_ && c < end_; ++c) {
      if (*c == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + why_;
    return false;
  }
  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool Expect(const char* word, size_t n) {
    // The length test comes first, so the view never reaches past the end. What follows the word
    // is left to the caller: "truex" passes here and then fails on the x.
    if (static_cast<size_t>(end_ - p_) < n || std::string_view(p_, n) != std::string_view(word, n)) {
      why_ = "invalid literal";
      return false;
    }
    p_ += n;
    return true;
  }

  bool Value(Json& out, int depth) {
    // Bounds the recursion, and so the call stack, on deeply nested input. The root is depth 0, so
    // a value inside 256 containers is still accepted.
    if (depth > 256) {
      why_ = "nested too deeply";
      return false;
    }
    if (p_ >= end_) {
      why_ = "unexpected end of the file";
      return false;
    }
    switch (*p_) {
      case '{':
        return Object(out, depth);
      case '[':
        return Array(out, depth);
      case '"': {
        out.type_ = Json::Type::String;
        return String(out.text_);
      }
      case 't':
        out.type_ = Json::Type::Bool;
        out.b_ = true;
        return Expect("true", 4);
      case 'f':
        out.type_ = Json::Type::Bool;
        out.b_ = false;
        return Expect("false", 5);
      case 'n':
        out.type_ = Json::Type::Null;
        return Expect("null", 4);
      default:
        // Any other character lands here, so a stray one is reported as "invalid value" by the
        // digit check in Number.
        return Number(out);
    }
  }

  bool Number(Json& out) {
    const char* start = p_;
    if (p_ < end_ && *p_ == '-') ++p_;
    const char* digits = p_;
    while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    // Rejects a missing digit and a leading zero: "0" and "-0" pass, "01" and "-" do not. The
    // cursor goes back so that the error points at the start of the value.
    if (p_ == digits || (p_ - digits > 1 && *digits == '0')) {
      p_ = start;
      why_ = "invalid value";
      return false;
    }
    bool isFloat = false;
    if (p_ < end_ && *p_ == '.') {
      isFloat = true;
      ++p_;
      const char* frac = p_;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      if (p_ == frac) {
        why_ = "a number needs digits after the point";
        return false;
      }
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      isFloat = true;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      const char* exp = p_;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      if (p_ == exp) {
        why_ = "a number needs digits in its exponent";
        return false;
      }
    }
    if (!isFloat) {
      // Fails only when the integer doesn't fit 64 signed bits; the text is then read as a float.
      // 9223372036854775807 stays an Integer, while 9223372036854775808 becomes a Float.
      auto r = std::from_chars(start, p_, out.i_);
      if (r.ec == std::errc()) {
        out.type_ = Json::Type::Integer;
        return true;
      }
    }
    auto r = text::ReadFloat(start, p_, out.d_);
    // ReadFloat also reports underflow to zero as out of range, so 1e-400 is refused just as 1e400
    // is.
    if (r.ec != std::errc() || !std::isfinite(out.d_)) {
      why_ = "number out of range";
      return false;
    }
    out.type_ = Json::Type::Float;
    return true;
  }

  // Writes one to four bytes by the size of the code point: the lead byte holds the top bits and
  // each following byte six more. 0xE9 becomes C3 A9. Callers must have combined surrogates
  // already.
  static void AppendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  bool Hex4(uint32_t& out) {
    if (end_ - p_ < 4) {
      why_ = "a \\u escape needs four hex digits";
      return false;
    }
    out = 0;
    // Each digit shifts the earlier ones up four bits, so "00e9" gives 0xE9. On a bad digit p_
    // stays on it.
    for (int k = 0; k < 4; ++k, ++p_) {
      const char c = *p_;
      out <<= 4;
      if (c >= '0' && c <= '9')
        out |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        out |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        out |= static_cast<uint32_t>(c - 'A' + 10);
      else {
        why_ = "a \\u escape needs four hex digits";
        return false;
      }
    }
    return true;
  }

  // Steps over one UTF-8 sequence starting at p_ (a byte of 0x80 or above); a byte that
  // starts no well-formed sequence (overlong, a surrogate, beyond U+10FFFF, cut short)
  // is an error there.
  bool Utf8() {
    const auto* u = reinterpret_cast<const unsigned char*>(p_);
    const size_t left = static_cast<size_t>(end_ - p_);
    size_t n = 0;
    unsigned lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    // C0 and C1 are left out because they could only start overlong forms of ASCII. A lead byte
    // that matches no branch keeps n at 0 and fails below.
    if (u[0] >= 0xC2 && u[0] <= 0xDF) {
      n = 2;
    } else if (u[0] >= 0xE0 && u[0] <= 0xEF) {
      n = 3;
      // These limits on the second byte shut out overlong forms after E0 and the surrogates, which
      // would begin at ED A0.
      if (u[0] == 0xE0) lo = 0xA0;
      if (u[0] == 0xED) hi = 0x9F;
    } else if (u[0] >= 0xF0 && u[0] <= 0xF4) {
      n = 4;
      // F0 90 begins U+10000, the first code point that needs four bytes, and F4 8F begins the
      // last block up to U+10FFFF.
      if (u[0] == 0xF0) lo = 0x90;
      if (u[0] == 0xF4) hi = 0x8F;
    }
    // The length test must precede the reads of u[1] and beyond, as the sequence may be cut off by
    // the end of the text.
    bool ok = n > 0 && left >= n && u[1] >= lo && u[1] <= hi;
    for (size_t k = 2; ok && k < n; ++k) ok = u[k] >= 0x80 && u[k] <= 0xBF;
    if (!ok) {
      why_ = "invalid UTF-8 in a string";
      return false;
    }
    p_ += n;
    return true;
  }

  // A string's text: a view into the file when it has no escapes, else decoded.
  bool String(std::string_view& out) {
    ++p_;  // opening quote
    const char* start = p_;
    while (p_ < end_ && *p_ != '"' && *p_ != '\\') {
      const auto c = static_cast<unsigned char>(*p_);
      if (c < 0x20) {
        why_ = "control character in a string";
        return false;
      }
      if (c >= 0x80) {
        if (!Utf8()) return false;
        continue;
      }
      ++p_;
    }
    if (p_ >= end_) {
      why_ = "unterminated string";
      return false;
    }
    if (*p_ == '"') {
      out = std::string_view(start, static_cast<size_t>(p_ - start));
      ++p_;
      return true;
    }
    // The first backslash ends the cheap path. The copy starts with the text already scanned, and
    // the loop goes on from the backslash itself.
    auto decoded = std::make_unique<std::string>(start, p_);
    while (p_ < end_ && *p_ != '"') {
      const char c = *p_;
      if (static_cast<unsigned char>(c) < 0x20) {
        why_ = "control character in a string";
        return false;
      }
      if (static_cast<unsigned char>(c) >= 0x80) {
        const char* from = p_;
        if (!Utf8()) return false;
        decoded->append(from, p_);
        continue;
      }
      if (c != '\\') {
        *decoded += c;
        ++p_;
        continue;
      }
      // A backslash as the last byte leaves the loop, and the check after it reports an
      // unterminated string.
      if (++p_ >= end_) break;
      const char e = *p_++;
      switch (e) {
        case '"':
          *decoded += '"';
          break;
        case '\\':
          *decoded += '\\';
          break;
        case '/':
          *decoded += '/';
          break;
        case 'b':
          *decoded += '\b';
          break;
        case 'f':
          *decoded += '\f';
          break;
        case 'n':
          *decoded += '\n';
          break;
        case 'r':
          *decoded += '\r';
          break;
        case 't':
          *decoded += '\t';
          break;
        case 'u': {
          uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          // A high surrogate counts only with a low one escaped right after it; either half alone
          // is an error, since it has no valid UTF-8 form.
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t lo = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') {
              why_ = "a lone surrogate in a \\u escape";
              return false;
            }
            p_ += 2;
            if (!Hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) {
              why_ = "a lone surrogate in a \\u escape";
              return false;
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            why_ = "a lone surrogate in a \\u escape";
            return false;
          }
          AppendUtf8(*decoded, cp);
          break;
        }
        default:
          why_ = "invalid escape in a string";
          return false;
      }
    }
    if (p_ >= end_) {
      why_ = "unterminated string";
      return false;
    }
    ++p_;
    // The view stays good after the move below: only the pointer moves, and the string it owns
    // keeps its address even when decoded_ grows.
    out = *decoded;
    doc_.decoded_.push_back(std::move(decoded));
    return true;
  }

  // Elements and members gather on stacks shared by every level (each level takes its
  // own back off the top), so a container costs one allocation: its final block.
  bool Array(Json& out, int depth) {
    ++p_;
    // Everything from base up belongs to this level. In [1,[2,3]] the inner array starts at base
    // 1, takes 2 and 3 off again, and only then is pushed as the outer array's second element.
    const size_t base = items_.size();
    SkipSpace();
    if (p_ < end_ && *p_ == ']') {
      ++p_;
    } else {
      for (;;) {
        // Read into a local rather than a slot of items_, because nested arrays push to items_ and
        // may reallocate it.
        Json v;
        if (!Value(v, depth + 1)) return false;
        items_.push_back(v);
        SkipSpace();
        if (p_ < end_ && *p_ == ',') {
          ++p_;
          SkipSpace();
          // A comma must be followed by a value, so "[1,]" fails on the bracket.
          continue;
        }
        if (p_ < end_ && *p_ == ']') {
          ++p_;
          break;
        }
        why_ = "expected ',' or ']' in an array";
        return false;
      }
    }
    const size_t n = items_.size() - base;
    out.type_ = Json::Type::Array;
    out.count_ = static_cast<uint32_t>(n);
    if (n > 0) {
      auto block = std::make_unique<Json[]>(n);
      // A shallow copy is enough: nodes hold views and pointers to blocks the document already
      // owns.
      std::copy(items_.begin() + static_cast<std::ptrdiff_t>(base), items_.end(), block.get());
      out.items_ = block.get();
      doc_.arrays_.push_back(std::move(block));
    }
    items_.resize(base);
    return true;
  }

  // Whether `key` came before in the object whose keys start at `base`; records it if not.
  // Small objects compare in place; a large one switches to a set, so that the check stays
  // linear in the object's size.
  bool SeenKey(std::string_view key, size_t base, std::unordered_set<std::string_view>& seen) {
    constexpr size_t kCompareInPlace = 32;
    // A filled set marks that this object has made the switch. Up to 32 keys are compared in
    // place; adding the 33rd moves them all into the set.
    if (!seen.empty()) {
      if (!seen.insert(key).second) return true;
    } else {
      for (size_t i = base; i < keys_.size(); ++i)
        if (keys_[i] == key) return true;
      if (keys_.size() - base >= kCompareInPlace) {
        seen.reserve(2 * (keys_.size() - base));
        seen.insert(keys_.begin() + static_cast<std::ptrdiff_t>(base), keys_.end());
        seen.insert(key);
      }
    }
    keys_.push_back(key);
    return false;
  }

  // Works as Array does, with a second stack for the keys. Both are cut back to their own base at
  // the end, so in {"a":{"a":1}} the inner name is never compared with the outer one.
  bool Object(Json& out, int depth) {
    ++p_;
    const size_t base = members_.size();
    const size_t keysBase = keys_.size();
    std::unordered_set<std::string_view> seen;
    SkipSpace();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
    } else {
      for (;;) {
        if (p_ >= end_ || *p_ != '"') {
          why_ = "expected a member name in quotes";
          return false;
        }
        std::string_view key;
        // Kept so that a duplicate is reported at its opening quote rather than after the name.
        const char* keyStart = p_;
        if (!String(key)) return false;
        if (SeenKey(key, keysBase, seen)) {
          // Readers would disagree on which one holds; the author meant one.
          p_ = keyStart;
          why_ = "duplicate key \"" + std::string(key) + "\"";
          return false;
        }
        SkipSpace();
        if (p_ >= end_ || *p_ != ':') {
          why_ = "expected ':' after a member name";
          return false;
        }
        ++p_;
        SkipSpace();
        Json v;
        if (!Value(v, depth + 1)) return false;
        members_.push_back({std::string(key), v});
        SkipSpace();
        if (p_ < end_ && *p_ == ',') {
          ++p_;
          SkipSpace();
          continue;
        }
        if (p_ < end_ && *p_ == '}') {
          ++p_;
          break;
        }
        why_ = "expected ',' or '}' in an object";
        return false;
      }
    }
    const size_t n = members_.size() - base;
    out.type_ = Json::Type::Object;
    out.count_ = static_cast<uint32_t>(n);
    if (n > 0) {
      auto block = std::make_unique<Json::Member[]>(n);
      // Moves the key strings out of the scratch stack, which drops these entries just below.
      std::move(members_.begin() + static_cast<std::ptrdiff_t>(base), members_.end(), block.get());
      out.members_ = block.get();
      doc_.objects_.push_back(std::move(block));
    }
    members_.resize(base);
    keys_.resize(keysBase);
    return true;
  }

  JsonDocument& doc_;
  std::vector<Json> items_;
  std::vector<Json::Member> members_;
  // The keys of the objects being read, as views of the document's own bytes (which stay
  // put, where members_ moves its strings as it grows).
  std::vector<std::string_view> keys_;
  const char* p_;
  const char* end_;
  const char* begin_;
  // What went wrong, without the position, which Fail adds.
  std::string why_;
};

// The text must be in its final place before the parser is built, since the constructor takes
// pointers into it. Clearing the root along with the blocks keeps it from pointing at freed nodes.
bool JsonDocument::Parse(std::string text, std::string& error) {
  text_ = std::move(text);
  arrays_.clear();
  objects_.clear();
  decoded_.clear();
  root_ = Json();
  JsonParser parser(*this);
  return parser.Run(error);
}

}  // namespace engine
