/*
 * Drives a character capsule and a car. The character is moved by sweeps: Move raises, slides and
 * lowers the capsule, writes the transform once, and leaves grounded_ for the next Move or
 * SimpleMove to read. The car works through forces on its Rigidbody: enabling only registers it,
 * BeforeStep builds the Bullet vehicle when there is none and then feeds it steering, engine force
 * and brakes, and Drop undoes both the vehicle and the registration.
 */
#include "engine/physics3d/controllers.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics3d/detail/system.h"

namespace engine {
namespace {
using phys3d::BT;
using phys3d::Pose;
using phys3d::V3;

const Vector3 kUp{0, 1, 0};
}  // namespace

// --- character ----------------------------------------------------------------------------------

bool CharacterController::Sweep(Vector3 from, Vector3 delta, Vector3& normal, float& fraction) const {
  // Written as a negated test so that a NaN length also counts as no hit; normal and fraction are
  // then left untouched.
  if (!(glm::length(delta) > 1e-7f)) return false;
  float r = std::max(radius, 1e-3f);
  // Bullet's capsule height leaves out the caps: height 2 with radius 0.5 gives a cylinder of 1.
  btCapsuleShape capsule(r, std::max(height - 2 * r, 0.0f));
  Vector3 point;
  Quaternion id(1, 0, 0, 0);
  return Physics3DSystem::Get().Sweep(&capsule, Pose(from, id), Pose(from + delta, id), gameObject(), collisionMask,
                                      normal, fraction, point);
}

// Slides `pos` along `motion`, turning along what it meets; `flat` keeps the slide horizontal
// against walls too steep to walk.
Vector3 CharacterController::Slide(Vector3 pos, Vector3 motion, bool flat) {
  // The y of a unit normal is the cosine of the slope, so a limit of 45 degrees accepts n.y from
  // about 0.707 up.
  float walkable = std::cos(slopeLimit * Mathf::Deg2Rad);
  Vector3 rest = motion;
  // Each hit uses up one round; the cap of four ends the slide in tight corners, dropping any
  // motion left.
  for (int i = 0; i < 4 && glm::length(rest) > 1e-6f; ++i) {
    Vector3 n;
    float f;
    if (!Sweep(pos, rest, n, f)) {
      pos += rest;
      break;
    }
    float len = glm::length(rest);
    Vector3 dir = rest / len;
    // Stops skinWidth short of the hit so the next sweep does not start in contact. With len 1, f
    // 0.5 and skin 0.08 it travels 0.42 and 0.58 is left to turn.
    float travel = std::max(f * len - skinWidth, 0.0f);
    pos += dir * travel;
    Vector3 left = dir * (len - travel);
    if (n.y >= walkable && !flat) {
      rest = left - n * glm::dot(left, n);
    } else {
      flags_ |= n.y < -0.5f ? CollisionFlags::Above : CollisionFlags::Sides;
      Vector3 w = flat ? glm::normalize(Vector3(n.x, 0, n.z) + Vector3(1e-9f, 0, 0)) : n;
      rest = left - w * glm::dot(left, w);
      if (flat) rest.y = 0;
    }
  }
  return pos;
}

// Works on the capsule centre, which is the transform position plus center. The early returns
// leave the transform and grounded_ as they were.
uint32_t CharacterController::Move(Vector3 motion) {
  flags_ = CollisionFlags::None;
  if (!gameObject() || !isActiveAndEnabled()) return flags_;
  Physics3DSystem::Get().Sync();
  Transform* t = transform();
  Vector3 start = t->position() + center;
  Vector3 pos = start;
  float walkable = std::cos(slopeLimit * Mathf::Deg2Rad);
  if (glm::length(motion) < minMoveDistance) {
    velocity_ = Vector3(0.0f);
    return flags_;
  }
  Vector3 horizontal(motion.x, 0, motion.z);
  bool moving = glm::length(horizontal) > 1e-6f;
  // Climb: go up by the step height first, across, then back down.
  float lift = grounded_ && moving ? std::max(stepOffset, 0.0f) : 0.0f;
  float up = std::max(motion.y, 0.0f) + lift;
  if (up > 0) {
    Vector3 n;
    float f;
    if (Sweep(pos, kUp * up, n, f)) {
      float done = std::max(f * up - skinWidth, 0.0f);
      // Only a cut in the requested rise counts as a ceiling hit. With motion.y 0.1 and a lift of
      // 0.3, getting 0.25 up sets no flag, but 0.05 does.
      if (motion.y > 0 && done < motion.y) flags_ |= CollisionFlags::Above;
      // A blocked climb must not be paid back in full, or the way down would go below the starting
      // height.
      lift = std::min(lift, done);
      pos += kUp * done;
    } else {
      pos += kUp * up;
    }
  }
  if (moving) pos = Slide(pos, horizontal, false);
  // Down by the fall and the lift, probing a little further to find the ground it stands on.
  float down = std::max(-motion.y, 0.0f) + lift;
  // The capsule rests about skinWidth above the ground, so even with no fall it needs this extra
  // reach to stay grounded.
  float probe = down + 2 * skinWidth;
  bool grounded = false;
  Vector3 n;
  float f;
  if (Sweep(pos, -kUp * probe, n, f)) {
    float gap = f * probe;
    // The extra reach only detects ground and never adds movement. With down 0.3 and skin 0.08, a
    // gap of 0.23 moves it 0.15, and a gap of 0.42 moves it the full 0.3.
    pos -= kUp * std::min(std::max(gap - skinWidth, 0.0f), down);
    if (n.y >= walkable) {
      grounded = true;
      flags_ |= CollisionFlags::Below;
    } else if (gap < down) {
      // Too steep to stand on: slide down along it with what is left of the fall.
      flags_ |= CollisionFlags::Sides;
      Vector3 left = -kUp * (down - gap);
      pos = Slide(pos, left - n * glm::dot(left, n), false);
    }
  } else {
    pos -= kUp * down;
  }
  grounded_ = grounded;
  t->set_position(pos - center);
  float dt = Time::deltaTime();
  // Measured from the distance really covered, so a blocked move shows as slower than the one
  // asked for.
  velocity_ = dt > 0 ? (pos - start) / dt : Vector3(0.0f);
  return flags_;
}

bool CharacterController::SimpleMove(Vector3 speed) {
  float dt = Time::deltaTime();
  Vector3 g = Physics::gravity();
  // On the ground the fall restarts at one frame of gravity, enough to press down without building
  // up. At -9.81 and dt 0.02 that is -0.196, then -0.392 after a frame in the air.
  fallSpeed_ = grounded_ ? g.y * dt : fallSpeed_ + g.y * dt;
  Move(Vector3(speed.x, 0, speed.z) * dt + Vector3(0, fallSpeed_ * dt, 0));
  return grounded_;
}

// --- car ------------------------------------------------------------------------------------------

namespace {
// Wheel rays: solid colliders other than the car's own.
struct WheelCaster final : btVehicleRaycaster {
  btDynamicsWorld* world = nullptr;
  const btCollisionObject* self = nullptr;
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Cb final : btCollisionWorld::ClosestRayResultCallback {
      using ClosestRayResultCallback::ClosestRayResultCallback;
      const btCollisionObject* self = nullptr;
      // Skipping the chassis here, before the shape test, keeps a wheel ray from ending on the car
      // itself.
      bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o == self || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return ClosestRayResultCallback::needsCollision(p);
      }
    } cb(from, to);
    cb.self = self;
    world->rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    // btRaycastVehicle takes null as a wheel in the air and any other pointer as ground contact.
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }
};
}  // namespace

// Member order matters: vehicle points to caster, and being declared after it, is destroyed first.
struct CarController::Vehicle {
  WheelCaster caster;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btRaycastVehicle> vehicle;
  Physics3DSystem* sys = nullptr;
};

CarController::CarController() = default;
CarController::~CarController() { Drop(); }

void CarController::set_wheels(std::vector<WheelSettings> w) {
  wheels_ = std::move(w);
  Drop();
  // Drop has also unregistered the car, so it must be registered again for BeforeStep to build the
  // new wheels.
  if (isActiveAndEnabled()) Physics3DSystem::Get().Register(this);
}

void CarController::OnEnable() { Physics3DSystem::Get().Register(this); }

void CarController::OnDisable() { Drop(); }

void CarController::Build() {
  rb_ = GetComponent<Rigidbody>();
  // Returning here leaves vehicle_ null, so the next BeforeStep tries again.
  if (!rb_ || rb_->isKinematic() || wheels_.empty()) {
    log::Warning("CarController on " + name() + " needs a dynamic Rigidbody and wheels; it stands still");
    return;
  }
  btRigidBody* chassis = rb_->EnsureBody();
  if (!chassis) return;
  Physics3DSystem& sys = Physics3DSystem::Get();
  vehicle_ = std::make_unique<Vehicle>();
  vehicle_->sys = &sys;
  vehicle_->caster.world = &sys.world();
  vehicle_->caster.self = chassis;
  vehicle_->vehicle = std::make_unique<btRaycastVehicle>(vehicle_->tuning, chassis, &vehicle_->caster);
  btRaycastVehicle& v = *vehicle_->vehicle;
  v.setCoordinateSystem(0, 1, 2);  // right x, up y, forward z
  for (const WheelSettings& w : wheels_) {
    btWheelInfo& info = v.addWheel(BT(w.localPosition), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                   w.suspensionRestLength, w.radius, vehicle_->tuning, w.steers);
    info.m_suspensionStiffness = w.suspensionStiffness;
    info.m_wheelsDampingRelaxation = w.dampingRelaxation;
    info.m_wheelsDampingCompression = w.dampingCompression;
    info.m_frictionSlip = w.friction;
    // A low value weakens the roll that side forces on the tyres cause, so the car tips less in
    // turns.
    info.m_rollInfluence = 0.1f;
  }
  // A sleeping chassis would not respond to the engine, so sleep is switched off until Drop.
  chassis->setActivationState(DISABLE_DEACTIVATION);
  sys.world().addAction(&v);
}

void CarController::Drop() {
  if (vehicle_) {
    // The world holds a raw pointer to the vehicle, so it must let go before the reset below.
    vehicle_->sys->world().removeAction(vehicle_->vehicle.get());
    // The force variant is needed because setActivationState ignores changes while deactivation is
    // disabled.
    if (rb_ && rb_->body_ && rb_->body_->getActivationState() == DISABLE_DEACTIVATION)
      rb_->body_->forceActivationState(ACTIVE_TAG);
    vehicle_.reset();
  }
  if (auto* sys = Physics3DSystem::Find()) sys->Unregister(this);
}

void CarController::BeforeStep() {
  if (!vehicle_) Build();
  if (!vehicle_ || !rb_ || !rb_->body_) return;
  btRaycastVehicle& v = *vehicle_->vehicle;
  float steer = Mathf::Clamp(steering, -1.0f, 1.0f) * maxSteerAngle * Mathf::Deg2Rad;
  float m = Mathf::Clamp(motor, -1.0f, 1.0f);
  float b = std::max(boost, 0.0f);
  float speed = forwardSpeed();
  float force = m * motorForce * b;
  // At top speed the motor only holds it.
  if (std::fabs(speed) >= maxSpeed * b && speed * m > 0) force = 0;
  for (int i = 0; i < v.getNumWheels(); ++i) {
    // Build adds the wheels in list order and set_wheels drops the vehicle, so both sides share
    // the same index.
    const WheelSettings& w = wheels_[static_cast<size_t>(i)];
    v.applyEngineForce(w.driven ? force : 0.0f, i);
    v.setSteeringValue(w.steers ? steer : 0.0f, i);
    v.setBrake(m == 0 ? brakeForce : 0.0f, i);
  }
}

float CarController::forwardSpeed() const {
  if (!vehicle_ || !rb_ || !rb_->body_) return 0;
  // Column 2 is the chassis z axis, the forward axis set in Build. The result is signed and
  // ignores sideways drift: velocity (3, 0, 4) facing +z gives 4.
  btVector3 fwd = rb_->body_->getWorldTransform().getBasis().getColumn(2);
  return rb_->body_->getLinearVelocity().dot(fwd);
}

bool CarController::IsWheelGrounded(int i) const {
  if (!vehicle_ || i < 0 || i >= vehicle_->vehicle->getNumWheels()) return false;
  return vehicle_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
}

Vector3 CarController::WheelPosition(int i) const {
  // Without a vehicle or with a bad index, the car's own position stands in for the wheel's.
  if (!vehicle_ || i < 0 || i >= vehicle_->vehicle->getNumWheels()) return transform()->position();
  return V3(vehicle_->vehicle->getWheelInfo(i).m_worldTransform.getOrigin());
}

}  // namespace engine
