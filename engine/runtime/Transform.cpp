/*
 * Maps points between local and world space by walking the parent chain, and hands hierarchy calls
 * to the GameObject. A point is taken through one level at a time up to the root, and the inverse
 * starts at the root and comes back down. No world value is cached, so each query recomputes the
 * chain from the current local values.
 */
#include "engine/runtime/Transform.h"

#include <cmath>

#include "engine/runtime/GameObject.h"

namespace engine {
namespace {
// Turns about z and keeps v.z: (1, 0) by 90 degrees gives about (0, 1).
Vector3 Rotate(Vector3 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * Mathf::Deg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

void Transform::SetLocalPosition(Vector3 p) { localPosition_ = p; }
void Transform::SetLocalScale(Vector3 s) { localScale_ = s; }
void Transform::SetLocalEulerAngles(Vector3 e) { localEuler_ = e; }

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = Rotate(Vector3::Scale(local, localScale_), localEuler_.z);
  // The tilts act along the parent's axes, so they must follow the z turn. A y tilt of 60 degrees
  // halves x.
  p.x *= Mathf::FlatCos(localEuler_.y);
  p.y *= Mathf::FlatCos(localEuler_.x);
  p += localPosition_;
  Transform* par = parent();
  return par ? par->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Transform* par = parent();
  // Ancestors are undone first, which puts p in the parent's space; this level's steps then run in
  // reverse order.
  Vector3 p = par ? par->InverseTransformPoint(world) : world;
  p = p - localPosition_;
  // Edge-on (a zero tilt) every point maps onto one line: the inverse is taken as 0 there.
  float tx = Mathf::FlatCos(localEuler_.y), ty = Mathf::FlatCos(localEuler_.x);
  p.x = tx != 0 ? p.x / tx : 0;
  p.y = ty != 0 ? p.y / ty : 0;
  p = Rotate(p, -localEuler_.z);
  // A zero scale has no inverse, so that axis gives 0 instead of dividing by zero.
  return {localScale_.x != 0 ? p.x / localScale_.x : 0, localScale_.y != 0 ? p.y / localScale_.y : 0,
          localScale_.z != 0 ? p.z / localScale_.z : 0};
}

Vector3 Transform::position() const {
  Transform* par = parent();
  return par ? par->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  Transform* par = parent();
  // Goes through the virtual SetLocalPosition, so a subclass that overrides it also sees world
  // moves.
  SetLocalPosition(par ? par->InverseTransformPoint(world) : world);
}

Vector3 Transform::lossyScale() const {
  Transform* par = parent();
  // Multiplies per axis and ignores rotation, so it is only approximate below a turned object with
  // uneven scale.
  return par ? Vector3::Scale(par->lossyScale(), localScale_) : localScale_;
}

Transform* Transform::parent() const {
  GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
  return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  gameObject()->SetParent(p ? p->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->childCount()); }

Transform* Transform::GetChild(int index) const {
  // A negative index is caught before the cast, which would turn -1 into a huge value.
  GameObject* c = index >= 0 ? gameObject()->GetChild(static_cast<std::size_t>(index)) : nullptr;
  return c ? c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* g = gameObject()->Find(path);
  return g ? g->transform() : nullptr;
}

int Transform::GetSiblingIndex() const { return gameObject()->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { gameObject()->SetSiblingIndex(index); }
void Transform::SetAsFirstSibling() { gameObject()->SetSiblingIndex(0); }
void Transform::SetAsLastSibling() { gameObject()->SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* other) const {
  return other && gameObject()->IsChildOf(other->gameObject());
}

Transform* Transform::root() const {
  GameObject* g = gameObject();
  while (g->parent()) g = g->parent();
  return g->transform();
}

}  // namespace engine
