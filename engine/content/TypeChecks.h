#pragma once
// Runs the rules types register (engine/reflect/ContentCheck.h) over an object built
// from a file, reporting each against the place its field was authored.

#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/reflect/ContentCheck.h"

namespace engine {

class Object;

// A file used through "include": the entry that included it, and what it gave.
struct IncludeHop {
  std::string file;          // the including file
  std::string entryPointer;  // its entry, "/objects/3"
  const Json* given;         // the entry's "params", or null
  std::string included;      // the included file, whose "params" hold the defaults
};

// `fields` is the object's authored "fields" (or null) at `fieldsPointer` in `file`;
// `hops` the includes leading to the file, outermost first.
void RunTypeChecks(const Object& built, ContentCheckRun& run, const std::string& file, const std::string& fieldsPointer,
                   const Json* fields, const std::vector<IncludeHop>& hops);

}  // namespace engine
