#pragma once

#include <string_view>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine {

// Position, rotation (euler angles in degrees) and scale relative to the parent, and the
// hierarchy seen from the transform's side.
//
// The world is flat and seen straight on: z turns in the plane, while a turn about x or y tilts
// the object out of it, which shows as a vertical scale by cos(x) and a horizontal scale by
// cos(y) applied after the z turn (edge-on at 90 degrees, mirrored beyond).
class Transform : public Component {
 public:
  const char* TypeName() const override { return "Transform"; }

  Vector3 localPosition() const { return localPosition_; }
  virtual void SetLocalPosition(Vector3 p);
  Vector3 localScale() const { return localScale_; }
  virtual void SetLocalScale(Vector3 s);
  Vector3 localEulerAngles() const { return localEuler_; }
  virtual void SetLocalEulerAngles(Vector3 e);

  Vector3 position() const;
  virtual void SetPosition(Vector3 world);
  Vector3 lossyScale() const;
  // Maps a local point to world space and back (scale, turn about z, tilt, translation).
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;
  Transform* root() const;

  // Told when the parent, the children or the sibling order change.
  virtual void OnHierarchyChanged() {}
  // Told when its object has just become active in the hierarchy (after the enable calls).
  virtual void OnBecameActive() {}
  // Told when a child of its object came, went, moved among its siblings or was shown or hidden.
  virtual void OnChildrenChanged() {}

 protected:
  friend class GameObject;
  Vector3 localPosition_{};
  Vector3 localScale_{1, 1, 1};
  Vector3 localEuler_{};
};

}  // namespace engine
