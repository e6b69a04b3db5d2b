#pragma once
// A reference to a template, authored as {"template": path}, whose template is built the
// first time it is used rather than when the file holding the reference is read: a long
// list of templates costs nothing until one of them is needed. Where the content is being
// checked, or the reference is not to a template, it resolves at once, as a Ref<T> does.
// A template that cannot be built is reported when it is first used, naming its own file
// and place and then the file and place that referred to it; the reference reads as none.

#include <memory>
#include <string>

#include "engine/base/Object.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/LaterTemplates.h"

namespace engine {

template <class T>
class LazyRef {
 public:
  LazyRef() = default;
  LazyRef(std::nullptr_t) {}
  LazyRef(T* p) : built_(p) {}
  LazyRef(const Ref<T>& r) : built_(r) {}

  // Builds the template the first time; none when it cannot be built.
  T* Get() const {
    if (T* t = built_.Get()) return t;
    if (!later_) return nullptr;
    Object* o = later_->Build(path_, from_);
    if (!o) return nullptr;
    T* t = AdaptReference<T>(o);
    if (!t) {
      static const std::string expected = TypeNameOf<T>();
      later_->Report({from_.file, from_.pointer, "refers to " + DescribeReferenced(*o) + ", expected " + expected});
      later_.reset();  // the template is built and will not change type: said once
      return nullptr;
    }
    built_ = Ref<T>(t);
    return t;
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  // Built already: asking tells without building.
  bool IsBuilt() const { return built_.Get() != nullptr; }
  // The content path it builds from; empty for one resolved when read.
  const std::string& path() const { return path_; }

  static void ReadJson(LazyRef& out, const Json& j, ReadContext& ctx) {
    out = LazyRef();
    if (j.is_null()) return;
    if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string()) {
      std::shared_ptr<LaterTemplates> later = ctx.LaterTemplateBuilds();
      const std::string path = j["template"].get<std::string>();
      if (later && later->Has(path)) {
        out.path_ = path;
        out.from_ = {ctx.file(), ctx.Pointer(), "cannot load \"" + path + "\""};
        out.later_ = std::move(later);
        return;
      }
    }
    Ref<T> now;
    ReadValue(now, j, ctx);
    out.built_ = now;
  }
  void CloneFrom(const LazyRef& src, CloneContext& ctx) {
    *this = src;
    if (T* t = src.built_.Get()) built_ = Ref<T>(dynamic_cast<T*>(ctx.Map(t)));
  }

 private:
  std::string path_;
  ContentError from_;
  mutable std::shared_ptr<LaterTemplates> later_;
  mutable Ref<T> built_;
};

}  // namespace engine
