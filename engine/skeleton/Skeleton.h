#pragma once
// A posable instance of skeleton data: bones, slots and the draw order. Posing writes
// these in place; nothing here allocates once the skeleton is made.

#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Slot.h"

namespace engine {

class SkeletonData;
class Skin;

class Skeleton {
 public:
  explicit Skeleton(const SkeletonData& data);

  const SkeletonData& data() const { return *data_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  // Slot indices, first drawn first.
  std::vector<int>& drawOrder() { return drawOrder_; }
  const std::vector<int>& drawOrder() const { return drawOrder_; }

  Bone* FindBone(std::string_view name);
  int FindBoneIndex(std::string_view name) const;
  int FindSlotIndex(std::string_view name) const;

  // The skin attachments are looked up in before the default skin; false (and the skin
  // unchanged) for an unknown name.
  bool SetSkin(std::string_view name);
  const Skin* skin() const { return skin_; }
  // What `slot` shows under the name, in the skin or else the default skin.
  const RegionAttachment* FindAttachment(int slot, std::string_view name) const;

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  // Computes every bone's world transform from its local pose, parents first.
  void UpdateWorldTransform();

  // Placement of the whole skeleton (a negative scale mirrors it).
  float x = 0, y = 0, scaleX = 1, scaleY = 1;
  Color color;

 private:
  void FindSetupAttachments();
  const SkeletonData* data_;
  const Skin* skin_ = nullptr;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<int> drawOrder_;
  std::vector<const RegionAttachment*> setupAttachments_;  // per slot, under the skin in use
};

}  // namespace engine
