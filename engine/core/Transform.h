#pragma once
// Placement of a GameObject and its place in the hierarchy (parent, children in sibling order).

#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine {
class Registry;

class Transform : public Component {
 public:
  Transform() = default;
  static void Register(Registry& r);

  virtual Vector3 localPosition() const { return localPosition_; }
  virtual void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q; }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::Euler(degrees); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }
  // A RectTransform (known without a cast: layout asks this on every level).
  bool isRect() const { return rect_; }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  // Position, rotation and scale in the world from one walk up the parents, the same
  // values the three give one by one (each of which walks them again at every parent).
  struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  WorldPose worldPose() const;

  Transform* parent() const { return parent_; }
  // keepWorld: keep the world placement (the local values are recomputed).
  void SetParent(Transform* newParent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Transform* root() const;
  // Direct child by name, or a path of names ("Panel/Button").
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* other) const;

 protected:
  friend class World;
  friend class ObjectBuilder;
  // Told after this transform moved to another parent, and after the list or order of
  // its children changed.
  virtual void OnTransformParentChanged() {}
  virtual void OnTransformChildrenChanged() {}

  bool rect_ = false;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
