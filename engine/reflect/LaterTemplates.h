#pragma once
// Where a lazy reference (LazyRef) has its template built when it is first used: the
// content loader that read the reference. Outlives neither; once the loader is gone it
// builds nothing.

#include <string>

#include "engine/reflect/ContentError.h"

namespace engine {

class Object;

class LaterTemplates {
 public:
  virtual ~LaterTemplates() = default;
  // The template's file is there to be built later. A path that is not (or may not be
  // used) is resolved at once instead, so it is reported with the file that names it.
  virtual bool Has(const std::string& path) = 0;
  // The template's root, built once; null when it cannot be, with its errors reported and
  // `from` (the file and place that referred to it) reported after them.
  virtual Object* Build(const std::string& path, const ContentError& from) = 0;
  virtual void Report(const ContentError& error) = 0;
};

}  // namespace engine
