#pragma once
// Everything read from one skeleton export: setup pose, skins, animations. Shared by
// every skeleton made from it; referenced from authored data as {"skeleton": path}.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/reflect/ContentError.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/BoneData.h"
#include "engine/skeleton/NameIndex.h"
#include "engine/skeleton/Skin.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

class Registry;
class World;

class SkeletonData : public Object {
 public:
  SkeletonData() = default;
  static void Register(Registry& r);

  // Reads a skeleton file of the content (its pictures through the world's content);
  // null with every problem in `errors`. Features the engine skips are reported as one
  // warning line to the world's log.
  static std::unique_ptr<SkeletonData> Load(World& world, const std::filesystem::path& file,
                                            const std::string& contentPath, ContentErrors& errors);
  // Lets the content loader resolve {"skeleton": path} and check every skeleton file.
  static void RegisterResourceKind(World& world);

  const std::string& version() const { return version_; }
  std::vector<BoneData>& bones() { return bones_; }
  const std::vector<BoneData>& bones() const { return bones_; }
  std::vector<SlotData>& slots() { return slots_; }
  const std::vector<SlotData>& slots() const { return slots_; }
  std::vector<Skin>& skins() { return skins_; }
  const std::vector<Skin>& skins() const { return skins_; }
  std::vector<Animation>& animations() { return animations_; }
  const std::vector<Animation>& animations() const { return animations_; }
  std::vector<std::string>& eventNames() { return eventNames_; }
  const std::vector<std::string>& eventNames() const { return eventNames_; }

  const BoneData* FindBone(std::string_view name) const;
  const SlotData* FindSlot(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  const Skin* defaultSkin() const { return FindSkin("default"); }
  // None for an unknown name.
  const Animation* FindAnimation(std::string_view name) const;

  void SetVersion(std::string v) { version_ = std::move(v); }
  // Bounds of the setup pose as the export states them (skeleton space).
  float x = 0, y = 0, width = 0, height = 0;

 private:
  std::string version_;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  // Caught up on lookup: the reader adds bones and slots, and looks each name up as it goes.
  mutable NameIndex boneIndex_, slotIndex_;
  std::vector<Skin> skins_;
  std::vector<Animation> animations_;
  std::vector<std::string> eventNames_;
};

}  // namespace engine
