/*
 * Keeps a local pose per object and derives the world matrix, rotation and scale from the parent
 * chain on demand. Setters store local values, converting world input through the parent, then
 * call Changed to mark this transform and those below it dirty; world reads recompute what is
 * dirty, parents first. The hierarchy itself lives in the GameObjects, whose child lists, like the
 * scene's root list, own the objects, so SetParent moves ownership as well as links. Code that
 * writes a local field must call Changed afterwards, or cached world values go stale.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/gameobject.h"
#include "engine/core/hierarchy_version.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {
namespace {
// Divides by a scale without blowing up on a zero component (that axis maps to 0).
Vector3 SafeDivide(Vector3 v, Vector3 s) {
  return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}
}  // namespace

namespace {
detail::TransformHook g_transformHooks[detail::kWatchSlots] = {};
}

void detail::SetTransformHook(int slot, TransformHook hook) {
  if (slot >= 0 && slot < kWatchSlots) g_transformHooks[slot] = hook;
}

void Transform::NotifyWatchers() {
  // Each pass clears the lowest set bit, so 0b101 calls slots 0 and 2. The loop works on a copy,
  // so a hook may call Unwatch without disturbing it.
  for (unsigned bits = watchers_; bits; bits &= bits - 1) {
    int i = __builtin_ctz(bits);
    if (g_transformHooks[i]) g_transformHooks[i](this);
  }
}

// Both flags are set before the hooks run, so a hook that reads the world pose gets the new one. A
// child is skipped only when both its flags are set: if its pose was read or its hasChanged
// cleared since, it must be marked and its watchers told again.
void Transform::Changed() {
  hasChanged = true;
  worldDirty_ = true;
  if (watchers_) NotifyWatchers();
  GameObject* go = gameObject();
  if (!go) return;
  for (auto& ch : go->children_) {
    Transform* t = ch->transform();
    // Already dirty and marked: everything below it is too.
    if (!(t->worldDirty_ && t->hasChanged)) t->Changed();
  }
}

namespace {
// Shared by all transforms and raised before use, so no two recomputations get the same version.
uint64_t g_worldVersions = 0;
}

void Transform::RecomputeWorld() const {
  // Scaling the rotation's columns and putting the position in the fourth equals translation *
  // rotation * scale: a point is scaled, then turned, then moved.
  Matrix4x4 local = glm::mat4_cast(localRotation_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = Vector4(localPosition_, 1.0f);
  if (const Transform* p = parent()) {
    p->UpdateWorld();
    world_ = p->world_ * local;
    worldRotation_ = p->worldRotation_ * localRotation_;
    // A per-axis product that ignores rotation: parent (2,1,1) and child (3,1,1) give (6,1,1) even
    // if the child is turned. The matrix can then hold a shear that this value doesn't show.
    lossyScale_ = p->lossyScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  worldVersion_ = ++g_worldVersions;
  worldDirty_ = false;
}

void Transform::set_localPosition(Vector3 p) {
  localPosition_ = p;
  Changed();
}
void Transform::set_localRotation(Quaternion q) {
  // Kept at unit length, since rounding in repeated rotations would otherwise build up and distort
  // the matrix.
  localRotation_ = glm::normalize(q);
  Changed();
}
void Transform::set_localScale(Vector3 s) {
  localScale_ = s;
  Changed();
}
Vector3 Transform::localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
void Transform::set_localEulerAngles(Vector3 e) { set_localRotation(Quat::Euler(e)); }

Transform* Transform::parent() const {
  GameObject* go = gameObject();
  return go && go->parent_ ? go->parent_->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  UpdateWorld();
  return Vector3(world_ * Vector4(p, 1.0f));
}

namespace {
// Undoes one level of the chain (zero scales map to 0 instead of blowing up).
Vector3 InverseLocalPoint(const Transform* t, Vector3 p) {
  // Undoes the steps in reverse order: with position x = 10, no rotation and scale 2, x = 14
  // becomes (14 - 10) / 2 = 2.
  return SafeDivide(glm::inverse(t->localRotation()) * (p - t->localPosition()), t->localScale());
}
// Recurses to the root first, then converts level by level on the way down, so each step receives
// a point in its parent's space. Inverting the world matrix instead would fail once any scale in
// the chain is zero.
Vector3 InverseUp(const Transform* t, Vector3 p) {
  if (const Transform* par = t->parent()) p = InverseUp(par, p);
  return InverseLocalPoint(t, p);
}
}  // namespace

Vector3 Transform::InverseTransformPoint(Vector3 p) const { return InverseUp(this, p); }

Vector3 Transform::position() const {
  UpdateWorld();
  return Vector3(world_[3]);
}

void Transform::set_position(Vector3 p) {
  Transform* par = parent();
  localPosition_ = par ? par->InverseTransformPoint(p) : p;
  Changed();
}

Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::set_rotation(Quaternion q) {
  Transform* par = parent();
  // World rotation is parent * local, so the parent's inverse must stand on the left.
  localRotation_ = glm::normalize(par ? glm::inverse(par->rotation()) * q : q);
  Changed();
}

Vector3 Transform::eulerAngles() const { return Quat::EulerAngles(rotation()); }
void Transform::set_eulerAngles(Vector3 e) { set_rotation(Quat::Euler(e)); }

Vector3 Transform::lossyScale() const {
  UpdateWorld();
  return lossyScale_;
}

// Both setters convert through the parent alone, so the second does not disturb the first.
// Watchers may be told twice.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  set_position(p);
  set_rotation(q);
}
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  Changed();
}

Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }
Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
// The new rotation is built from the given axis alone, so any earlier roll around it is lost.
void Transform::set_right(Vector3 v) { set_rotation(Quat::FromToRotation({1, 0, 0}, v)); }
void Transform::set_up(Vector3 v) { set_rotation(Quat::FromToRotation({0, 1, 0}, v)); }
void Transform::set_forward(Vector3 v) { set_rotation(Quat::LookRotation(v)); }

Matrix4x4 Transform::localToWorldMatrix() const {
  UpdateWorld();
  return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Applies rotation only, so length is kept; TransformVector scales too, and TransformPoint also
// adds the position.
Vector3 Transform::TransformDirection(Vector3 d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(Vector3 d) const { return glm::inverse(rotation()) * d; }

Vector3 Transform::TransformVector(Vector3 v) const {
  UpdateWorld();
  // The 3x3 part leaves out the translation column.
  return glm::mat3(world_) * v;
}

namespace {
// Same descent as InverseUp, without subtracting positions, which a vector does not have.
Vector3 InverseVectorUp(const Transform* t, Vector3 v) {
  if (const Transform* par = t->parent()) v = InverseVectorUp(par, v);
  return SafeDivide(glm::inverse(t->localRotation()) * v, t->localScale());
}
}  // namespace

Vector3 Transform::InverseTransformVector(Vector3 v) const { return InverseVectorUp(this, v); }

// In Self space the offset is turned but not scaled: (1,0,0) moves one world unit even at scale 2.
void Transform::Translate(Vector3 t, Space relativeTo) {
  if (relativeTo == Space::World)
    set_position(position() + t);
  else
    set_position(position() + TransformDirection(t));
}

void Transform::Translate(Vector3 t, const Transform* relativeTo) {
  if (relativeTo)
    set_position(position() + relativeTo->TransformDirection(t));
  else
    set_position(position() + t);
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(Vector3 eulers, Space relativeTo) {
  Quaternion q = Quat::Euler(eulers);
  if (relativeTo == Space::Self)
    set_localRotation(localRotation_ * q);
  else
    set_rotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
  if (relativeTo == Space::Self)
    set_localRotation(localRotation_ * Quat::AngleAxis(angle, axis));
  else
    set_rotation(Quat::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
  Quaternion q = Quat::AngleAxis(angle, axis);
  // Turns the offset from the point: at x = 3 around x = 1, half a turn about y makes the offset 2
  // into -2, giving x = -1.
  set_position(point + q * (position() - point));
  set_rotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  Vector3 f = worldPosition - position();
  // A target at this very position gives no direction, so the rotation is left alone.
  if (glm::length(f) < 1e-6f) return;
  set_rotation(Quat::LookRotation(f, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

int Transform::childCount() const {
  GameObject* go = gameObject();
  return go ? static_cast<int>(go->children_.size()) : 0;
}

Transform* Transform::GetChild(int index) const {
  GameObject* go = gameObject();
  if (!go || index < 0 || index >= static_cast<int>(go->children_.size())) {
    log::Error("Transform child out of bounds");
    return nullptr;
  }
  return go->children_[index]->transform();
}

// Each path part is matched against direct children, and the first match in sibling order wins
// without backtracking: with two children named "a", "a/b" searches only the first. A missing part
// ends the search with null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    const Transform* next = nullptr;
    for (auto& ch : cur->gameObject()->children_) {
      if (ch->name() == part) {
        next = ch->transform();
        break;
      }
    }
    cur = next;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
  GameObject* go = gameObject();
  auto& list = go->parent_ ? go->parent_->children_ : go->scene_->roots_;
  return static_cast<int>(list.IndexOf(go));
}

void Transform::SetSiblingIndex(int index) {
  GameObject* go = gameObject();
  auto& list = go->parent_ ? go->parent_->children_ : go->scene_->roots_;
  int cur = GetSiblingIndex();
  int n = static_cast<int>(list.size());
  // SetAsLastSibling relies on this clamp: among 4 siblings its huge index becomes 3.
  index = std::clamp(index, 0, n - 1);
  if (index == cur) return;
  list.Move(go, static_cast<size_t>(index));
  detail::HierarchyChanged();
  // Reordering roots notifies no component, as there is no parent to tell.
  if (go->parent_) {
    for (auto& c : go->parent_->components_)
      if (c->awoken_) Guard("OnTransformChildrenChanged", c.get(), [&] { c->OnTransformChildrenChanged(); });
  }
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as its own child here, which is how SetParent also rejects parenting an
// object to itself.
bool Transform::IsChildOf(const Transform* p) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == p) return true;
  return false;
}

void Transform::DetachChildren() {
  while (childCount() > 0) GetChild(0)->SetParent(nullptr, true);
}

std::string Transform::HierarchyPath() const {
  std::string path = name();
  for (const Transform* t = parent(); t; t = t->parent()) path = t->name() + "/" + path;
  return path;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  GameObject* np = newParent ? newParent->gameObject() : nullptr;
  if (np == go->parent_) return;
  if (np && newParent->IsChildOf(this)) {
    log::Error("Cannot make '" + go->name() + "' a child of itself or of one of its children");
    return;
  }
  // Read before the move, because afterwards these would be derived from the new parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();

  auto& from = go->parent_ ? go->parent_->children_ : go->scene_->roots_;
  // Holds ownership between the two lists; dropping it before it is added again would destroy the
  // object.
  std::unique_ptr<GameObject> self = from.Take(go);
  if (!self) return;
  GameObject* oldParent = go->parent_;
  if (np) {
    np->children_.Add(std::move(self));
  } else {
    go->scene_->roots_.Add(std::move(self));
  }
  go->parent_ = np;

  if (worldPositionStays) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(wp) : wp;
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * wr : wr);
    // Divides per axis: world scale 6 under a parent of 2 gives 3. Under a turned parent with
    // uneven scale the shape can still change, as lossyScale leaves out shear.
    localScale_ = p ? SafeDivide(ws, p->lossyScale()) : ws;
  }
  // Needed even when the world pose stays, since the cached values came from the old chain.
  Changed();
  Runtime::Get().ParentChanged(go);
  // Components are told last, old parent before new, once the links and pose are final.
  if (oldParent) {
    for (auto& c : oldParent->components_)
      if (c->awoken_) Guard("OnTransformChildrenChanged", c.get(), [&] { c->OnTransformChildrenChanged(); });
  }
  if (np) {
    for (auto& c : np->components_)
      if (c->awoken_) Guard("OnTransformChildrenChanged", c.get(), [&] { c->OnTransformChildrenChanged(); });
  }
}

}  // namespace engine
