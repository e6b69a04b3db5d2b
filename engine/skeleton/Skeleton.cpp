/*
 * Builds a posable copy of the skeleton data and turns local poses into world transforms. Bones
 * and slots point into the data, which must outlive the skeleton and keep its lists unmoved. The
 * attachments of the setup pose are looked up once per skin and kept, so resetting the slots each
 * frame needs no search by name. Changing a local pose does not touch the world transforms;
 * UpdateWorldTransform has to run afterwards.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

// The column (a, c) is where the bone's x axis ends up, so a = 0 and c = 1 give 90 degrees.
float Bone::WorldRotationX() const { return std::atan2(c, a) * mathf::Rad2Deg; }

Skeleton::Skeleton(const SkeletonData& data) : data_(&data) {
  bones_.resize(data.bones().size());
  for (size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data.bones()[i];
  slots_.resize(data.slots().size());
  drawOrder_.resize(slots_.size());
  setupAttachments_.resize(slots_.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].data = &data.slots()[i];
    slots_[i].bone = data.slots()[i].bone;
  }
  // Needs the slots' data pointers set above, and must come before the setup pose, which copies
  // what it finds.
  FindSetupAttachments();
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  const int i = FindBoneIndex(name);
  return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

int Skeleton::FindBoneIndex(std::string_view name) const {
  const BoneData* b = data_->FindBone(name);
  return b ? b->index : -1;
}

int Skeleton::FindSlotIndex(std::string_view name) const {
  const SlotData* s = data_->FindSlot(name);
  return s ? s->index : -1;
}

bool Skeleton::SetSkin(std::string_view name) {
  const Skin* s = data_->FindSkin(name);
  if (!s) return false;
  skin_ = s;
  FindSetupAttachments();
  // Shows the new skin at once, but also resets slot colours and the draw order, losing any posed
  // values.
  SetSlotsToSetupPose();
  return true;
}

const RegionAttachment* Skeleton::FindAttachment(int slot, std::string_view name) const {
  if (skin_)
    if (const RegionAttachment* a = skin_->Find(slot, name)) return a;
  const Skin* d = data_->defaultSkin();
  // When the skin in use is the default one it has already been searched, so a second search is
  // skipped.
  return d && d != skin_ ? d->Find(slot, name) : nullptr;
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& b : bones_) b.SetToSetupPose();
}

void Skeleton::FindSetupAttachments() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    const std::string& name = slots_[i].data->attachmentName;
    setupAttachments_[i] = name.empty() ? nullptr : FindAttachment(static_cast<int>(i), name);
  }
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    s.color = s.data->color;
    s.attachment = setupAttachments_[i];
    drawOrder_[i] = static_cast<int>(i);
  }
}

void Skeleton::UpdateWorldTransform() {
  // A single pass is enough because a parent is listed before its children and is therefore
  // finished when they read it.
  for (Bone& bone : bones_) {
    const float rx = (bone.rotation + bone.shearX) * mathf::Deg2Rad;
    // The y axis has its own angle, 90 degrees on from x, so that shear can tilt one axis without
    // the other. With no rotation or shear and a scale of 1 the matrix is the identity.
    const float ry = (bone.rotation + 90 + bone.shearY) * mathf::Deg2Rad;
    const float la = std::cos(rx) * bone.scaleX, lc = std::sin(rx) * bone.scaleX;
    const float lb = std::cos(ry) * bone.scaleY, ld = std::sin(ry) * bone.scaleY;
    // The skeleton's own placement enters at the roots only; children take it over through their
    // parent, and applying it again would double it.
    if (bone.data->parent < 0) {
      bone.a = la * scaleX;
      bone.b = lb * scaleX;
      bone.c = lc * scaleY;
      bone.d = ld * scaleY;
      bone.worldX = bone.x * scaleX + x;
      bone.worldY = bone.y * scaleY + y;
      continue;
    }
    const Bone& p = bones_[static_cast<size_t>(bone.data->parent)];
    // A parent with a = 2, b = 0 and worldX = 10 puts a child at x = 3 on worldX 16.
    bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
    bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    bone.a = p.a * la + p.b * lc;
    bone.b = p.a * lb + p.b * ld;
    bone.c = p.c * la + p.d * lc;
    bone.d = p.c * lb + p.d * ld;
  }
}

}  // namespace engine
