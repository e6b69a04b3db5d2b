/*
 * Runs the checks registered for a built object's type and turns each field name they report into
 * a file and JSON pointer. RunTypeChecks makes one context per object, and its At traces a value
 * that came through include parameters back to the file that wrote it.
 */
#include "engine/content/TypeChecks.h"

#include "engine/base/Object.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace {

// Works per character, so an inserted '~' is not escaped again: "a/b~c" becomes "a~1b~0c".
std::string EscapeToken(const std::string& t) {
  std::string out;
  for (char c : t) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return out;
}

class BuiltCheckContext : public CheckContext {
 public:
  BuiltCheckContext(ContentCheckRun& run, const std::string& file, const std::string& fieldsPointer, const Json* fields,
                    const std::vector<IncludeHop>& hops)
      : CheckContext(run), file_(file), fieldsPointer_(fieldsPointer), fields_(fields), hops_(hops) {}

  ContentError At(const std::string& field, const std::string& message) const override {
    if (field.empty()) {  // the object (component, asset) as a whole
      // Cuts the trailing "/fields": an asset's "/fields" becomes "", the whole file.
      const std::string owner = fieldsPointer_.substr(0, fieldsPointer_.rfind("/fields"));
      return {file_, owner, message};
    }
    // "items/2/name" splits into "items", which is looked up and escaped, and "/2/name", which is
    // appended unchanged at the end.
    const size_t cut = field.find('/');
    const std::string name = field.substr(0, cut);
    const std::string rest = cut == std::string::npos ? "" : field.substr(cut);
    std::string file = file_;
    std::string pointer = fieldsPointer_ + "/" + EscapeToken(name);
    const Json* value = fields_ && fields_->is_object() && fields_->contains(name) ? &(*fields_)[name] : nullptr;
    // A value given as {"param": NAME} was written where the include gave it.
    for (size_t hop = hops_.size(); hop > 0 && value && IsParam(*value); --hop) {
      // Goes from the last hop to the first. A given value that is itself a {"param": ...} is
      // looked up again one hop further out.
      const IncludeHop& h = hops_[hop - 1];
      const std::string param = (*value)["param"].get<std::string>();
      if (h.given && h.given->is_object() && h.given->contains(param)) {
        file = h.file;
        pointer = h.entryPointer + "/params/" + EscapeToken(param);
        value = &(*h.given)[param];
      } else {
        // The use gave no such parameter, so the place is the included file's own "/params" entry,
        // and the null value ends the loop.
        file = h.included;
        pointer = "/params/" + EscapeToken(param);
        value = nullptr;
      }
    }
    return {file, pointer + rest, message};
  }

 private:
  static bool IsParam(const Json& v) {
    return v.is_object() && v.size() == 1 && v.contains("param") && v["param"].is_string();
  }
  // References, not copies: the caller's arguments must outlive the context, which lives only
  // within RunTypeChecks.
  const std::string& file_;
  const std::string& fieldsPointer_;
  const Json* fields_;
  const std::vector<IncludeHop>& hops_;
};

}  // namespace

void RunTypeChecks(const Object& built, ContentCheckRun& run, const std::string& file, const std::string& fieldsPointer,
                   const Json* fields, const std::vector<IncludeHop>& hops) {
  const TypeInfo* type = built.GetTypeInfo();
  if (!type) return;
  BuiltCheckContext ctx(run, file, fieldsPointer, fields, hops);
  type->ForEachCheck([&](const TypeInfo::CheckFn& fn) { fn(built, ctx); });
}

}  // namespace engine
