#pragma once
// What a field reader needs while reading authored data: where it is (for error
// messages) and how to resolve references.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/ContentError.h"

namespace engine {

class Object;
class Json;
class LaterTemplates;

class ReadContext {
 public:
  ReadContext(std::string file, ContentErrors& errors) : file_(std::move(file)), errors_(errors) {}
  virtual ~ReadContext() = default;

  void Error(const std::string& message) { errors_.push_back({file_, Pointer(), message}); }
  // Tokens are not copied: a key must outlive its scope (keys of the document being read,
  // literals and field names all do). The pointer text is only built for an error.
  void Push(std::string_view token) { path_.push_back({token, 0, false}); }
  void Push(size_t index) { path_.push_back({{}, index, true}); }
  void Pop() { path_.pop_back(); }
  std::string Pointer() const {
    std::string p;
    for (auto& t : path_) p += "/" + (t.isIndex ? std::to_string(t.index) : Escape(t.key));
    return p;
  }
  const std::string& file() const { return file_; }
  size_t ErrorCount() const { return errors_.size(); }

  // A scene object of the file being read, by its local id.
  virtual Object* ResolveLocalObject(const std::string& id) = 0;
  // A data asset by content path (loaded once per run).
  virtual Object* LoadAsset(const std::string& path) = 0;
  // A template's root object by resource path ("Prefab/X") or content path ("Levels/L.json").
  virtual Object* LoadTemplate(const std::string& path) = 0;
  // A resource such as a sprite or a clip, by kind ("sprite", "clip") and content path.
  virtual Object* LoadResource(const std::string& kind, const std::string& path) = 0;
  // Where a lazy reference's template is built when first used; null where every template
  // must be built as it is read (a content check reports them all at once).
  virtual std::shared_ptr<LaterTemplates> LaterTemplateBuilds() { return nullptr; }
  // A value authored as {"param": NAME}: only a file used through "include" has parameters,
  // and there `read` gets the value the including entry gives, in the includer's context.
  virtual void ReadParam(const Json& name, const std::function<void(const Json&, ReadContext&)>& read) {
    (void)name;
    (void)read;
    Error("\"param\" is only known in a file used through \"include\"");
  }

 private:
  struct Token {
    std::string_view key;
    size_t index;
    bool isIndex;
  };
  static std::string Escape(std::string_view t) {
    std::string out;
    for (char c : t) {
      if (c == '~')
        out += "~0";
      else if (c == '/')
        out += "~1";
      else
        out += c;
    }
    return out;
  }
  std::string file_;
  ContentErrors& errors_;
  std::vector<Token> path_;
};

// Scoped push of a JSON pointer token.
class PathScope {
 public:
  PathScope(ReadContext& ctx, std::string_view token) : ctx_(ctx) { ctx.Push(token); }
  PathScope(ReadContext& ctx, size_t index) : ctx_(ctx) { ctx.Push(index); }
  ~PathScope() { ctx_.Pop(); }
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;

 private:
  ReadContext& ctx_;
};

// Maps objects of a cloned tree to their copies; everything else maps to itself.
class CloneContext {
 public:
  virtual ~CloneContext() = default;
  virtual Object* Map(Object* original) const = 0;
};

}  // namespace engine
