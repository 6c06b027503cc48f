#pragma once
// 3D colliders. A solid collider joins the nearest Rigidbody on its object or above it; without
// one it is static and follows its transform. A trigger is a volume of its own that moves with
// its body. Sizes are in the object's local space (the transform's scale applies).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/receiver_cache.h"
#include "engine/core/math.h"
#include "engine/core/pair_pool.h"

class btCollisionObject;
class btCollisionShape;
class btStridingMeshInterface;

namespace engine {

class GameObject;
class Mesh;
class Rigidbody;
class Physics3DSystem;
struct RaycastHit;

namespace phys3d {
using detail::ReceiverCache;
}  // namespace phys3d

// How the values of two touching surfaces mix; the larger mode of the two wins
// (Average < Minimum < Multiply < Maximum).
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// Surface of a collider. Edits to a shared material take effect when it is assigned again.
struct PhysicMaterial {
  std::string name;
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
  PhysicMaterial() = default;
  explicit PhysicMaterial(std::string n) : name(std::move(n)) {}
  // What two surfaces give together.
  static float Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb);
};

enum class ColliderKind { Box, Sphere, Capsule, Mesh };

// One point of a contact between two colliders.
struct ContactPoint {
  Vector3 point{0.0f};
  // Points from the incoming collider towards the receiving one.
  Vector3 normal{0.0f};
  float separation = 0;
  Collider* thisCollider = nullptr;   // the receiver's own
  Collider* otherCollider = nullptr;  // the incoming one
};

// What a collision message receives. Pointers are valid for the length of the call.
struct Collision {
  Collider* collider = nullptr;       // the incoming collider
  Rigidbody* rigidbody = nullptr;     // its body (null when static)
  // Velocity of the incoming body minus the receiver's, as the step found them.
  Vector3 relativeVelocity{0.0f};
  // Total impulse the solver applied over the contact in the step (zero for Exit).
  Vector3 impulse{0.0f};
  std::span<const ContactPoint> contacts;  // empty for Exit

  int contactCount() const { return static_cast<int>(contacts.size()); }
  ContactPoint GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
  GameObject* gameObject() const;
  Transform* transform() const;
};

// The shape of an object for 3D physics, solid or a trigger.
class Collider : public Behaviour {
 public:
  ~Collider() override;

  virtual ColliderKind kind() const = 0;

  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool t);

  // Null means the default surface (friction 0.6, bounciness 0).
  const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
  void set_sharedMaterial(std::shared_ptr<PhysicMaterial> m);
  const std::shared_ptr<PhysicMaterial>& material() const { return material_; }
  void set_material(std::shared_ptr<PhysicMaterial> m) { set_sharedMaterial(std::move(m)); }

  // The body this collider belongs to; null when static or off.
  Rigidbody* attachedRigidbody() const;

  // World AABB as physics sees it (moved transforms synced first); empty when off.
  Bounds bounds() const;
  // The point of the collider nearest to `position` (itself when inside; convex shapes, and the
  // bounds for a triangle mesh).
  Vector3 ClosestPoint(Vector3 position) const;
  // This collider alone against the ray.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 protected:
  // A new Bullet shape for the collider at world scale `scale`, centred on its own origin.
  // `dynamic`: the shape will move with a dynamic body (concave shapes cannot).
  virtual btCollisionShape* MakeShape(Vector3 scale, bool dynamic) = 0;
  // Offset of the shape from the object's origin, in local space.
  virtual Vector3 LocalCenter() const { return Vector3(0.0f); }
  // Shape fields changed: rebuild what the physics world holds.
  void ShapeChanged();

 private:
  friend class Physics3DSystem;
  friend class Rigidbody;
  friend class MeshCollider;
  bool isTrigger_ = false;
  std::shared_ptr<PhysicMaterial> material_;

  // Physics state, owned by the system.
  Physics3DSystem* sys_ = nullptr;
  int index_ = -1;  // in the system's collider list
  uint32_t id_ = 0;
  Rigidbody* rb_ = nullptr;              // owning body, or null
  btCollisionShape* shape_ = nullptr;    // our shape (a child of the body's compound when solid)
  btCollisionObject* object_ = nullptr;  // own object: static colliders and triggers
  int child_ = -1;                       // index in the body's compound
  int layer_ = 0;
  Vector3 builtScale_{0.0f};
  // Pose of a trigger's shape relative to its body.
  Vector3 relPos_{0.0f};
  Quaternion relRot_{1, 0, 0, 0};
  uint64_t version_ = 0;  // transform world version last synced
  int dirty_ = -1;        // in the system's list of moved colliders
  detail::PairLinks pairs_;  // live contacts: a list through the system's pair pool
  uint32_t queryMark_ = 0;
  phys3d::ReceiverCache receivers_;
};

class BoxCollider final : public Collider {
 public:
  ColliderKind kind() const override { return ColliderKind::Box; }
  Vector3 center() const { return center_; }
  void set_center(Vector3 c);
  Vector3 size() const { return size_; }
  void set_size(Vector3 s);

 protected:
  btCollisionShape* MakeShape(Vector3 scale, bool dynamic) override;
  Vector3 LocalCenter() const override { return center_; }

 private:
  Vector3 center_{0.0f};
  Vector3 size_{1.0f};
};

class SphereCollider final : public Collider {
 public:
  ColliderKind kind() const override { return ColliderKind::Sphere; }
  Vector3 center() const { return center_; }
  void set_center(Vector3 c);
  float radius() const { return radius_; }
  void set_radius(float r);

 protected:
  btCollisionShape* MakeShape(Vector3 scale, bool dynamic) override;
  Vector3 LocalCenter() const override { return center_; }

 private:
  Vector3 center_{0.0f};
  float radius_ = 0.5f;
};

// A capsule along `direction` (0 = x, 1 = y, 2 = z); `height` counts the end caps.
class CapsuleCollider final : public Collider {
 public:
  ColliderKind kind() const override { return ColliderKind::Capsule; }
  Vector3 center() const { return center_; }
  void set_center(Vector3 c);
  float radius() const { return radius_; }
  void set_radius(float r);
  float height() const { return height_; }
  void set_height(float h);
  int direction() const { return direction_; }
  void set_direction(int d);

 protected:
  btCollisionShape* MakeShape(Vector3 scale, bool dynamic) override;
  Vector3 LocalCenter() const override { return center_; }

 private:
  Vector3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A mesh as a collider: its triangles (static or kinematic) or its convex hull (`convex`, and
// always on a dynamic body). The shape is rebuilt when the mesh changes.
class MeshCollider final : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  ColliderKind kind() const override { return ColliderKind::Mesh; }
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void set_sharedMesh(std::shared_ptr<Mesh> m);
  bool convex() const { return convex_; }
  void set_convex(bool c);

 protected:
  btCollisionShape* MakeShape(Vector3 scale, bool dynamic) override;

 private:
  friend class Physics3DSystem;
  std::shared_ptr<Mesh> mesh_;
  bool convex_ = false;
  uint64_t meshVersion_ = 0;  // version the shape was built from
  std::unique_ptr<btStridingMeshInterface> triangles_;
};

}  // namespace engine
