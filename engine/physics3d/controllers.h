#pragma once
// Movers that games drive each frame: a capsule character and a car on raycast wheels.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics3d/collider.h"

namespace engine {

class Rigidbody;

// Which sides of the capsule touched something during the last Move.
namespace CollisionFlags {
enum : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
}

// A capsule (upright, along y) that moves by offsets, sliding along what it meets, climbing
// steps up to `stepOffset` and slopes up to `slopeLimit` degrees. It is not pushed by bodies and
// does not push them. Solid colliders of other objects block it; triggers do not.
class CharacterController final : public Behaviour {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  Vector3 center{0.0f};
  float slopeLimit = 45.0f;
  float stepOffset = 0.3f;
  // Gap kept between the capsule and what it touches.
  float skinWidth = 0.02f;
  // Shorter moves are ignored.
  float minMoveDistance = 0.001f;
  // Layers that block the capsule.
  int collisionMask = ~0;

  // Moves by `motion` (world units); returns where it was blocked.
  uint32_t Move(Vector3 motion);
  // Moves by `speed` × the frame time along the ground, with gravity of its own.
  bool SimpleMove(Vector3 speed);
  // Standing on something after the last Move.
  bool isGrounded() const { return grounded_; }
  uint32_t collisionFlags() const { return flags_; }
  // Velocity of the last Move (offset done over the frame time).
  Vector3 velocity() const { return velocity_; }

 private:
  bool Sweep(Vector3 from, Vector3 delta, Vector3& normal, float& fraction) const;
  Vector3 Slide(Vector3 pos, Vector3 motion, bool vertical);
  bool grounded_ = false;
  uint32_t flags_ = CollisionFlags::None;
  Vector3 velocity_{0.0f};
  float fallSpeed_ = 0;
};

// One wheel of a car: where it hangs (in the car's local space), its suspension and grip.
struct WheelSettings {
  Vector3 localPosition{0.0f};
  float radius = 0.35f;
  float suspensionRestLength = 0.3f;
  float suspensionStiffness = 30.0f;
  float dampingRelaxation = 2.3f;
  float dampingCompression = 4.4f;
  float friction = 1.5f;
  bool steers = false;
  bool driven = true;
};

// A car on a dynamic Rigidbody of the same object: wheels cast rays down to find the ground
// and push the body; each frame a game sets the inputs. The body must have a solid collider.
class CarController final : public Behaviour {
 public:
  CarController();
  ~CarController() override;
  // Steering from −1 (left) to 1 (right), motor from −1 (reverse) to 1, boost a multiplier on
  // the motor force and on the top speed.
  float steering = 0;
  float motor = 0;
  float boost = 1;
  float maxSteerAngle = 30.0f;  // degrees
  float motorForce = 800.0f;    // per driven wheel
  float brakeForce = 40.0f;     // per wheel, when there is no motor input
  float maxSpeed = 8.0f;        // units per second, before the boost

  // Wheels are read when the car first steps; changing them later rebuilds it.
  void set_wheels(std::vector<WheelSettings> w);
  const std::vector<WheelSettings>& wheels() const { return wheels_; }
  // Speed along the car's forward axis.
  float forwardSpeed() const;
  // Whether wheel `i` touched the ground at the last step.
  bool IsWheelGrounded(int i) const;
  // World position of wheel `i`'s centre after the last step.
  Vector3 WheelPosition(int i) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics3DSystem;
  struct Vehicle;
  void Build();
  void Drop();
  void BeforeStep();
  std::vector<WheelSettings> wheels_;
  std::unique_ptr<Vehicle> vehicle_;
  Rigidbody* rb_ = nullptr;
};

}  // namespace engine
