#pragma once
// 2D colliders. A collider joins the nearest Rigidbody2D on its object or above it; without one
// it is a static body that follows its transform. Sizes are in the object's local space (the
// transform's scale applies).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/receiver_cache.h"
#include "engine/core/math.h"
#include "engine/core/pair_pool.h"

class b2Body;
class b2Fixture;

namespace engine {

class GameObject;
class Rigidbody2D;
class Physics2DSystem;
namespace phys2d {
struct Piece;
using detail::ReceiverCache;
}  // namespace phys2d

// Surface of a collider. Friction mixes as sqrt(a·b), bounciness as max(a, b).
struct PhysicsMaterial2D {
  std::string name;
  float friction = 0.4f;
  float bounciness = 0.0f;
  PhysicsMaterial2D() = default;
  PhysicsMaterial2D(std::string n, float f, float b) : name(std::move(n)), friction(f), bounciness(b) {}
};

enum class Collider2DKind { Box, Circle, Polygon, Edge };

// One point of a contact between two colliders.
struct ContactPoint2D {
  Vector2 point{0.0f};
  // Points from the incoming collider towards the receiving one.
  Vector2 normal{0.0f};
  float separation = 0;
  float normalImpulse = 0;
  float tangentImpulse = 0;
};

// What a collision message receives. Pointers are valid for the length of the call.
struct Collision2D {
  Collider2D* collider = nullptr;       // the incoming collider
  Collider2D* otherCollider = nullptr;  // the receiver's own collider
  Rigidbody2D* rigidbody = nullptr;     // the incoming collider's body (null when static)
  Rigidbody2D* otherRigidbody = nullptr;
  // Velocity of the incoming body minus the receiver's, as the contact began (for Enter).
  Vector2 relativeVelocity{0.0f};
  std::vector<ContactPoint2D> contacts;  // empty for Exit

  int contactCount() const { return static_cast<int>(contacts.size()); }
  ContactPoint2D GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
  // The incoming object.
  GameObject* gameObject() const;
  Transform* transform() const;
};

// Which colliders a query or overlap test keeps. Default: every layer, no triggers.
struct ContactFilter2D {
  bool useTriggers = false;
  bool useLayerMask = false;
  int layerMask = ~0;

  ContactFilter2D() = default;
  void SetLayerMask(int mask) {
    layerMask = mask;
    useLayerMask = true;
  }
  void ClearLayerMask() { useLayerMask = false; }
  // Keeps everything, triggers included.
  static ContactFilter2D NoFilter() {
    ContactFilter2D f;
    f.useTriggers = true;
    return f;
  }
  bool Passes(const Collider2D* c) const;
};

// The shape of an object for 2D physics, solid or a trigger.
class Collider2D : public Behaviour {
 public:
  ~Collider2D() override;

  virtual Collider2DKind kind() const = 0;

  Vector2 offset() const { return offset_; }
  void set_offset(Vector2 o);
  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool t);

  // Null means the default surface (friction 0.4, bounciness 0). Edits to a shared material
  // take effect when it is assigned again.
  const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void set_sharedMaterial(std::shared_ptr<PhysicsMaterial2D> m);
  float friction() const;
  float bounciness() const;

  // The body this collider is part of; null when it is a static collider of its own or off.
  Rigidbody2D* attachedRigidbody() const;

  // World AABB from the current transform (z from the transform); empty when off.
  Bounds bounds() const;

  // Shape tests against the current transforms (moved transforms are synced first).
  bool OverlapPoint(Vector2 point) const;
  bool IsTouching(const Collider2D* other) const;
  bool IsTouchingLayers(int layerMask = ~0) const;
  int OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 protected:
  // The collider's pieces in its own space, offset applied.
  virtual void LocalPieces(std::vector<phys2d::Piece>& out) const = 0;
  // A collider added at run time takes its size from what the object draws.
  virtual void FitTo(const Bounds& localBounds) = 0;
  // Shape fields changed: rebuild what the physics world holds.
  void ShapeChanged();
  bool offsetSet_ = false;
  bool sizeSet_ = false;

 private:
  friend class Physics2DSystem;
  friend class Rigidbody2D;
  Vector2 offset_{0.0f};
  bool isTrigger_ = false;
  std::shared_ptr<PhysicsMaterial2D> material_;
  float friction_ = 0.4f, bounciness_ = 0.0f;

  // Physics state, owned by the system.
  Physics2DSystem* sys_ = nullptr;
  int index_ = -1;  // in the system's collider list
  uint32_t id_ = 0;
  Rigidbody2D* rb_ = nullptr;        // attached body, or
  b2Body* holder_ = nullptr;         // our own static body
  b2Body* body_ = nullptr;           // whichever of the two
  std::vector<b2Fixture*> fixtures_;
  float shapeKey_[6] = {};
  int layer_ = 0;
  detail::PairLinks pairs_;  // live contacts: a list through the system's pair pool
  int dirty_ = -1;  // in the system's list of colliders to sync
  uint32_t queryMark_ = 0;
  Vector3 holderPos_{0.0f};
  Quaternion holderRot_{1, 0, 0, 0};
  phys2d::ReceiverCache receivers_;
};

// A rectangle of `size` around the offset.
class BoxCollider2D final : public Collider2D {
 public:
  Collider2DKind kind() const override { return Collider2DKind::Box; }
  Vector2 size() const { return size_; }
  void set_size(Vector2 s);

 protected:
  void LocalPieces(std::vector<phys2d::Piece>& out) const override;
  void FitTo(const Bounds& b) override;

 private:
  Vector2 size_{1.0f, 1.0f};
};

// A circle of `radius` around the offset.
class CircleCollider2D final : public Collider2D {
 public:
  Collider2DKind kind() const override { return Collider2DKind::Circle; }
  float radius() const { return radius_; }
  void set_radius(float r);

 protected:
  void LocalPieces(std::vector<phys2d::Piece>& out) const override;
  void FitTo(const Bounds& b) override;

 private:
  float radius_ = 0.5f;
};

// A closed outline (convex or not; split into convex pieces inside).
class PolygonCollider2D final : public Collider2D {
 public:
  Collider2DKind kind() const override { return Collider2DKind::Polygon; }
  const std::vector<Vector2>& points() const { return points_; }
  void set_points(std::vector<Vector2> p);

 protected:
  void LocalPieces(std::vector<phys2d::Piece>& out) const override;
  void FitTo(const Bounds& b) override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open chain of segments, solid from both sides.
class EdgeCollider2D final : public Collider2D {
 public:
  Collider2DKind kind() const override { return Collider2DKind::Edge; }
  const std::vector<Vector2>& points() const { return points_; }
  void set_points(std::vector<Vector2> p);
  int pointCount() const { return static_cast<int>(points_.size()); }
  int edgeCount() const { return points_.size() > 1 ? static_cast<int>(points_.size()) - 1 : 0; }

 protected:
  void LocalPieces(std::vector<phys2d::Piece>& out) const override;
  void FitTo(const Bounds&) override {}

 private:
  std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace engine
