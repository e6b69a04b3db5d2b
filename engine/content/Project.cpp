/*
 * Binds the JSON keys of the project record to the members that hold them.
 */
#include "engine/content/Project.h"

#include "engine/reflect/Codec.h"

namespace engine {

void Project::Describe(RecordBuilder<Project>& b) {
  b.Field("firstScene", &Project::firstScene)
      .Field("screenSize", &Project::screenSize)
      .Field("scenes", &Project::scenes);
}

}  // namespace engine
