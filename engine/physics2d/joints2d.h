#pragma once
// 2D joints. A joint sits on an object with a Rigidbody2D and ties it to `connectedBody` (null
// = the world). Anchors are points in the transform's local space. The joint is made when it is
// enabled (or when its body arrives) and goes when it is disabled or either body is destroyed.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class b2Body;
class b2Joint;

namespace engine {

class Rigidbody2D;
class Physics2DSystem;

// The motor of a wheel joint.
struct JointMotor2D {
  float motorSpeed = 0.0f;  // degrees per second
  float maxMotorTorque = 10000.0f;
};

// The spring of a wheel joint along its axis.
struct JointSuspension2D {
  float dampingRatio = 0.7f;
  float frequency = 2.0f;  // Hz
  float angle = 90.0f;     // axis of travel, degrees in the body's space
};

// Ties the object's body to another body or to the world.
class Joint2D : public Behaviour {
 public:
  ~Joint2D() override;

  Rigidbody2D* attachedRigidbody() const;
  Rigidbody2D* connectedBody() const { return connected_.get(); }
  void set_connectedBody(Rigidbody2D* rb);
  bool enableCollision() const { return enableCollision_; }
  void set_enableCollision(bool e);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Makes the Box2D joint for the current settings; null when it cannot be made.
  virtual b2Joint* Create(Physics2DSystem& sys, Rigidbody2D& own) = 0;
  // Settings changed that only a new joint can take.
  void Rebuild();
  static b2Body* BodyOf(const Rigidbody2D* rb);
  b2Joint* joint_ = nullptr;

 private:
  friend class Physics2DSystem;
  friend class Rigidbody2D;
  void Destroy();
  Ref<Rigidbody2D> connected_;
  bool enableCollision_ = false;
  Physics2DSystem* sys_ = nullptr;
  bool warned_ = false;
};

// A wheel on a sprung axis, driven by an optional motor. The motor turns the connected body
// (the wheel) relative to this one: positive speeds turn it counter-clockwise.
class WheelJoint2D final : public Joint2D {
 public:
  Vector2 anchor() const { return anchor_; }
  void set_anchor(Vector2 a);
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void set_connectedAnchor(Vector2 a);
  // On: the connected anchor is put where the anchor is when the joint is made.
  bool autoConfigureConnectedAnchor() const { return autoConnected_; }
  void set_autoConfigureConnectedAnchor(bool a);

  JointSuspension2D suspension() const { return suspension_; }
  void set_suspension(JointSuspension2D s);
  bool useMotor() const { return useMotor_; }
  void set_useMotor(bool u);
  // A copy; give it back with set_motor (which also turns the motor on).
  JointMotor2D motor() const { return motor_; }
  void set_motor(JointMotor2D m);

  // Turning speed of the wheel relative to the body, degrees per second.
  float jointSpeed() const;

 protected:
  b2Joint* Create(Physics2DSystem& sys, Rigidbody2D& own) override;

 private:
  void ApplyMotor();
  void ApplySpring();
  Vector2 anchor_{0.0f}, connectedAnchor_{0.0f};
  bool autoConnected_ = true;
  JointSuspension2D suspension_;
  bool useMotor_ = false;
  JointMotor2D motor_;
};

// Pulls the body's anchor towards a world target with a spring (the mouse joint).
class TargetJoint2D final : public Joint2D {
 public:
  Vector2 anchor() const { return anchor_; }
  void set_anchor(Vector2 a);
  // World point; until it is set it is where the anchor is.
  Vector2 target() const;
  void set_target(Vector2 t);
  float frequency() const { return frequency_; }
  void set_frequency(float hz);
  float dampingRatio() const { return dampingRatio_; }
  void set_dampingRatio(float d);
  float maxForce() const { return maxForce_; }
  void set_maxForce(float f);

 protected:
  b2Joint* Create(Physics2DSystem& sys, Rigidbody2D& own) override;

 private:
  void ApplySpring();
  Vector2 anchor_{0.0f};
  Vector2 target_{0.0f};
  bool targetSet_ = false;
  float frequency_ = 5.0f;
  float dampingRatio_ = 1.0f;
  float maxForce_ = 1000.0f;
};

}  // namespace engine
