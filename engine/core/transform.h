#pragma once
// Position, rotation and scale in a hierarchy. World values are derived from the parent chain
// and kept until this transform or one above it changes (or moves to another parent); reads
// never allocate. Angles are degrees; Euler angles apply z, then x, then y.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
 public:
  // Local pose.
  Vector3 localPosition() const { return localPosition_; }
  void set_localPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void set_localRotation(Quaternion q);
  Vector3 localScale() const { return localScale_; }
  void set_localScale(Vector3 s);
  Vector3 localEulerAngles() const;
  void set_localEulerAngles(Vector3 e);

  // World pose.
  Vector3 position() const;
  void set_position(Vector3 p);
  Quaternion rotation() const;
  void set_rotation(Quaternion q);
  Vector3 eulerAngles() const;
  void set_eulerAngles(Vector3 e);
  // World scale as the product of the local scales up the chain.
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 right() const;
  Vector3 up() const;
  Vector3 forward() const;
  void set_right(Vector3 v);
  void set_up(Vector3 v);
  void set_forward(Vector3 v);

  Matrix4x4 localToWorldMatrix() const;
  // The cached world matrix (valid until this transform or one above it changes).
  const Matrix4x4& worldMatrix() const {
    UpdateWorld();
    return world_;
  }
  // Differs from every earlier value whenever the world pose may have changed; never 0, so a
  // cache keyed on it can start at 0.
  uint64_t worldVersion() const {
    UpdateWorld();
    return worldVersion_;
  }
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const;
  Vector3 InverseTransformDirection(Vector3 d) const;
  Vector3 TransformVector(Vector3 v) const;
  Vector3 InverseTransformVector(Vector3 v) const;

  void Translate(Vector3 t, Space relativeTo = Space::Self);
  void Translate(Vector3 t, const Transform* relativeTo);
  void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float angle);
  void LookAt(Vector3 worldPosition, Vector3 worldUp = {0, 1, 0});
  void LookAt(const Transform* target, Vector3 worldUp = {0, 1, 0});

  // Hierarchy.
  Transform* parent() const;
  // Keeps the world pose when `worldPositionStays`, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  void set_parent(Transform* p) { SetParent(p, true); }
  Transform* root() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  // Child by name, or by path "a/b/c"; inactive children included.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  bool IsChildOf(const Transform* parent) const;
  void DetachChildren();
  // "root/.../self"
  std::string HierarchyPath() const;

  // Set whenever this transform or one above it moves; cleared by whoever reads it.
  bool hasChanged = true;

  // Systems that mirror poses elsewhere (a physics world) watch the transforms they mirror
  // instead of comparing every pose every step: a change to a watched transform, or to one above
  // it, calls the hook of each system watching it (detail::SetTransformHook). A change below a
  // transform already changed and not read since stops there, so a watcher reads the world pose
  // of what it was told about (worldMatrix()) to hear of the next change.
  void Watch(int slot) { watchers_ = static_cast<uint8_t>(watchers_ | (1u << slot)); }
  void Unwatch(int slot) { watchers_ = static_cast<uint8_t>(watchers_ & ~(1u << slot)); }
  bool watched(int slot) const { return (watchers_ >> slot) & 1u; }

 private:
  void Changed();
  void NotifyWatchers();
  uint8_t watchers_ = 0;
  // Brings the cached world values up to date (the parent's first).
  void UpdateWorld() const {
    if (worldDirty_) RecomputeWorld();
  }
  void RecomputeWorld() const;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1.0f};
  // A dirty transform has only dirty transforms below it: a clean one has clean parents.
  mutable bool worldDirty_ = true;
  mutable Matrix4x4 world_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 lossyScale_{1.0f};
  mutable uint64_t worldVersion_ = 0;
};

namespace detail {
// Watch slots, one per system that mirrors transforms.
constexpr int kWatchPhysics2D = 0;
constexpr int kWatchPhysics3D = 1;
constexpr int kWatchSlots = 8;
using TransformHook = void (*)(Transform*);
void SetTransformHook(int slot, TransformHook hook);
}  // namespace detail

}  // namespace engine
