#pragma once
// A data asset: loaded once per path per run and shared by every reference to it.
// OnEnable runs when it is loaded (that is where value assets reset), OnDestroy when unloaded.

#include <string>

#include "engine/base/Object.h"

namespace engine {

class Asset : public Object {
 public:
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Content path the asset was loaded from; empty for assets made at run time.
  const std::string& path() const { return path_; }

 private:
  friend class World;
  friend class ObjectBuilder;
  std::string path_;
};

}  // namespace engine
