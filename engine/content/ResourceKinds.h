#pragma once
// The loader's narrow face toward the modules that add resource kinds (render's sprites,
// audio's clips, skeletons): each kind says how a file of it is made, and checked, once per
// kind, the way a per-format loader plugs into a resource system. Media sees only this,
// never the loader class. The loader implements it and is installed as it.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/reflect/ContentError.h"

namespace engine {

class Json;
class Object;

class ResourceKinds {
 public:
  // Makes a resource (sprite, clip, ...) from its file, resolved under the content root;
  // null with `error` set on failure.
  using Factory = std::function<std::unique_ptr<Object>(const std::filesystem::path& file, const std::string& path,
                                                        std::string& error)>;
  // Decodes a made resource in full (a picture's pixels), which loading for play leaves to
  // its first use: CheckAll runs it once per file, so what would fail then is reported now.
  using Check = std::function<bool(const Object& made, const std::filesystem::path& file, std::string& error)>;
  // A kind whose files report every problem with its place in the file.
  using DetailedFactory = std::function<std::unique_ptr<Object>(const std::filesystem::path& file,
                                                                const std::string& path, ContentErrors& errors)>;

  virtual ~ResourceKinds() = default;

  // Authored data names the kind as a reference key: {"sprite": "Art/apple.svg"}.
  virtual void RegisterResourceKind(const std::string& kind, Factory factory, Check check = {}) = 0;
  // JSON files that `isOfKind` recognises are checked as this kind, not as templates.
  virtual void RegisterDetailedResourceKind(const std::string& kind, DetailedFactory factory,
                                            std::function<bool(const Json& root)> isOfKind = {}) = 0;
  virtual bool HasResourceKind(const std::string& kind) const = 0;

  // A resource by kind and content path, made once per run; null with the errors. For kinds
  // made of others (a skeleton's pictures).
  virtual Object* LoadResource(const std::string& kind, const std::string& path, ContentErrors& errors) = 0;
  // A regular file lies at this content path (unsafe paths lie nowhere).
  virtual bool HasFile(const std::string& path) const = 0;
};

}  // namespace engine
