/*
 * Stores only local placement and works out world values on each call by walking up the parents,
 * so a moved parent shows in its descendants at the next read. A child is listed in its parent's
 * children_, while a transform without a parent is listed among the World's roots through its
 * GameObject. Reparenting and reordering must keep parent_ and the matching list in step, and then
 * notify the transforms concerned.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <sstream>

#include "engine/core/World.h"

namespace engine {

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition()) : localPosition(); }

void Transform::SetPosition(Vector3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion world) {
  // Normalizing keeps rounding errors in the product from leaving a rotation that is not of unit
  // length.
  localRotation_ = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world;
}

// Scales multiply axis by axis and ignore rotation, so the skew of a rotated child under an uneven
// scale is not represented.
Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Transform::WorldPose Transform::worldPose() const {
  if (!parent_) return {localPosition(), localRotation_, localScale_};
  const WorldPose p = parent_->worldPose();
  // The local offset is scaled, then rotated, then moved. Under an unrotated parent at x = 10 with
  // scale 2, local x = 3 lands at 16.
  return {p.position + p.rotation * Vector3::Scale(p.scale, localPosition()), p.rotation * localRotation_,
          Vector3::Scale(p.scale, localScale_)};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  const WorldPose w = worldPose();
  return w.position + w.rotation * Vector3::Scale(w.scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const WorldPose w = worldPose();
  const Vector3 s = w.scale;
  // Undoes TransformPoint in reverse order: move, rotation, then scale.
  const Vector3 unrotated = w.rotation.Inverse() * (world - w.position);
  // A zero scale flattens its axis and cannot be inverted, so that coordinate becomes 0 instead of
  // infinity or NaN.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(unrotated.x, s.x), div(unrotated.y, s.y), div(unrotated.z, s.z)};
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // The world placement is read before unlinking, since it depends on the old parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  GameObject* go = gameObject();
  Transform* oldParent = parent_;
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else if (go && go->HasWorld()) {
    go->world().DetachRoot(go);
  }
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else if (go && go->HasWorld()) {
    go->world().AttachRoot(go, nullptr);
  }
  if (keepWorld) {
    // These setters convert through parent_, so they must run after the relink. Without keepWorld
    // the local values stay and the object may jump.
    SetPosition(worldPos);
    SetRotation(worldRot);
    // A world scale of 6 under a new parent of scale 2 gives a local scale of 3; a zero parent
    // axis gives 0.
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  // The callbacks run last, so they see the finished links and placement.
  OnTransformParentChanged();
  if (oldParent) oldParent->OnTransformChildrenChanged();
  if (parent_) parent_->OnTransformChildrenChanged();
  if (go && go->HasWorld()) go->world().OnParentChanged(go);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    GameObject* go = gameObject();
    return go && go->HasWorld() ? go->world().RootSiblingIndex(go) : 0;
  }
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    GameObject* go = gameObject();
    if (go && go->HasWorld()) go->world().SetRootSiblingIndex(go, index);
    return;
  }
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal, so the index counts among the other siblings: moving A to 1 in A,
  // B, C gives B, A, C, and any index past the end appends.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
  parent_->OnTransformChildrenChanged();
}

// For a child, the clamp in SetSiblingIndex turns this oversized index into the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// Follows the first child with a matching name at each level and never backtracks to a later one
// of the same name. Empty parts are skipped, so "Panel//Button" equals "Panel/Button", and an
// empty path returns this transform.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '/')) {
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself; null gives false. SetParent relies on this walk to
// refuse cycles, which would make it endless.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

}  // namespace engine

#include "engine/reflect/Registry.h"

namespace engine {
void Transform::Register(Registry& r) {
  // The fields bind straight to the stored members, while the position setter goes through the
  // virtual SetLocalPosition, so a subclass override takes effect there.
  r.Add<Transform, Component>("Transform")
      .Field("localPosition", &Transform::localPosition_)
      .Field("localRotation", &Transform::localRotation_)
      .Field("localScale", &Transform::localScale_)
      .Setter<Vector3>("set_localScale", [](Transform& t, Vector3 v) { t.SetLocalScale(v); })
      .Setter<Vector3>("set_localPosition", [](Transform& t, Vector3 v) { t.SetLocalPosition(v); })
      .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
      .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling);
}
}  // namespace engine
