#pragma once
// A 3D body. Its shape is made of the enabled solid colliders on its object and below it that
// have no nearer body. Angular values are radians per second, as the solver keeps them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics3d/collider.h"

class btRigidBody;
class btCompoundShape;

namespace engine {
namespace phys3d {
struct BodyMotion;
}

// Force: continuous, as F over the next step (mass applies). Acceleration: the same, mass
// ignored. Impulse: at once (mass applies). VelocityChange: at once, mass ignored.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about.
namespace RigidbodyConstraints {
enum : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
}  // namespace RigidbodyConstraints

// Interpolate: the transform is drawn between the last two steps' poses (set at each frame's
// render from the fixed-step remainder); None: it shows the last step's pose.
enum class RigidbodyInterpolation { None, Interpolate };

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void set_mass(float m);
  // Linear and angular damping, per second.
  float drag() const { return drag_; }
  void set_drag(float d);
  float angularDrag() const { return angularDrag_; }
  void set_angularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void set_useGravity(bool g);
  // Kinematic bodies follow their transform (or MovePosition) and push dynamic ones.
  bool isKinematic() const { return isKinematic_; }
  void set_isKinematic(bool k);
  uint32_t constraints() const { return constraints_; }
  void set_constraints(uint32_t c);
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void set_interpolation(RigidbodyInterpolation i) { interpolation_ = i; }
  // Continuous collision for fast small bodies.
  bool continuousCollision() const { return ccd_; }
  void set_continuousCollision(bool on);

  Vector3 velocity() const;
  void set_velocity(Vector3 v);
  Vector3 angularVelocity() const;
  void set_angularVelocity(Vector3 w);

  // Pose of the body (the transform follows it after each step).
  Vector3 position() const;
  void set_position(Vector3 p);
  Quaternion rotation() const;
  void set_rotation(Quaternion q);
  // Centre of mass in world space.
  Vector3 worldCenterOfMass() const;

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  // A kinematic body gets there during the next step, by velocity, so that what it meets is
  // pushed; a dynamic one is placed there at once.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  int attachedColliderCount() const { return static_cast<int>(colliders_.size()); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 private:
  friend class Physics3DSystem;
  friend class Collider;
  friend class CarController;
  btRigidBody* EnsureBody();
  void ApplyMass();
  void ApplyFlags();
  void ClaimColliders();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool ccd_ = false;
  uint32_t constraints_ = RigidbodyConstraints::None;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;

  Physics3DSystem* sys_ = nullptr;
  int index_ = -1;
  bool inWorld_ = false;
  btRigidBody* body_ = nullptr;
  btCompoundShape* compound_ = nullptr;
  std::unique_ptr<phys3d::BodyMotion> motion_;
  int depth_ = 0;  // bodies above this one
  int dirty_ = -1;  // in the system's list of moved bodies
  Vector3 preVelocity_{0.0f};  // before the current step
  std::vector<Collider*> colliders_;  // solid ones, in the compound's child order
  std::vector<Collider*> triggers_;
  uint64_t version_ = 0;  // transform world version last read or written
  bool hasMove_ = false, hasTurn_ = false;
  Vector3 moveTarget_{0.0f};
  Quaternion turnTarget_{1, 0, 0, 0};
  Vector3 prevPos_{0.0f}, stepPos_{0.0f};
  Quaternion prevRot_{1, 0, 0, 0}, stepRot_{1, 0, 0, 0};
  phys3d::ReceiverCache receivers_;
};

}  // namespace engine
