#pragma once
// A 2D body. Its colliders are the enabled colliders on its object and below it that have no
// nearer body. Angles are degrees, angular velocity degrees per second.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics2d/collider2d.h"

class b2Body;

namespace engine {

class Joint2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
// Force: applied over the next fixed step (F·fixedDeltaTime of impulse). Impulse: at once.
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D final : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void set_bodyType(RigidbodyType2D t);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  void set_isKinematic(bool k) { set_bodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
  // Off: the body and its colliders leave the simulation and the queries.
  bool simulated() const { return simulated_; }
  void set_simulated(bool s);

  // Fixed mass (1 by default), whatever the colliders' sizes.
  float mass() const { return mass_; }
  void set_mass(float m);
  float gravityScale() const { return gravityScale_; }
  void set_gravityScale(float g);

  Vector2 velocity() const;
  void set_velocity(Vector2 v);
  float angularVelocity() const;
  void set_angularVelocity(float degreesPerSecond);

  // Pose of the body (the transform follows it after each step).
  Vector2 position() const;
  void set_position(Vector2 p);
  float rotation() const;
  void set_rotation(float degrees);

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Moves the body to `position` during the next fixed step, by velocity, so that what it
  // meets on the way is pushed. Its velocity is restored after that step. A step moves a
  // body at most 2 units (the solver's speed limit): a longer move ends short.
  void MovePosition(Vector2 position);

  bool IsAwake() const;
  void WakeUp();
  void Sleep();

  int attachedColliderCount() const { return static_cast<int>(colliders_.size()); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2DSystem;
  friend class Collider2D;
  friend class Joint2D;
  b2Body* EnsureBody();
  void ApplyMass();
  void UpdateEnabled();
  void ClaimColliders();

  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;

  Physics2DSystem* sys_ = nullptr;
  int index_ = -1;
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  // Transform pose last read or written, to see code moving it.
  Vector3 lastPos_{0.0f};
  Quaternion lastRot_{1, 0, 0, 0};
  Vector2 lastBodyPos_{0.0f};  // body pose that lastPos_/lastRot_ stand for
  float lastAngle_ = 0;        // radians
  bool hasMove_ = false;
  Vector2 moveTarget_{0.0f};
  int dirty_ = -1;  // in the system's list of bodies to sync
  int depth_ = 0;   // bodies above this one, found when written back after them
  phys2d::ReceiverCache receivers_;
};

}  // namespace engine
