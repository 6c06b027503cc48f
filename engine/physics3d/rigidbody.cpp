/*
 * Keeps a body's settings in plain fields and mirrors them into a Bullet rigid body that is built
 * on first need. Setters store the value and reapply it through ApplyMass or ApplyFlags, which do
 * nothing until EnsureBody has run. The shared system owns the world and the step: this code
 * registers with it, asks it to re-add the body or reattach colliders, and syncs the pose with the
 * transform before reading it.
 */
#include "engine/physics3d/rigidbody.h"

#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics3d/detail/system.h"

namespace engine {
namespace {
using phys3d::BT;
using phys3d::Pose;
using phys3d::Q;
using phys3d::V3;

// Our drag slows as v' = v·e^(−drag·t); Bullet's damping d as v' = v·(1 − d)^t.
float ToDamping(float drag) { return 1.0f - std::exp(-std::max(drag, 0.0f)); }
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (!sys_) return;
  Physics3DSystem* sys = sys_;
  // Colliders still on go to the next body up, or stand on their own.
  auto solid = colliders_;
  // Both lists are copied because Reattach takes each collider out of the member list while the
  // loops run.
  auto triggers = triggers_;
  if (inWorld_) {
    sys->world().removeRigidBody(body_);
    inWorld_ = false;
  }
  for (Collider* c : solid) sys->Reattach(c);
  for (Collider* c : triggers) sys->Reattach(c);
  for (Collider* c : colliders_) c->rb_ = nullptr;  // only if something went wrong above
  for (Collider* c : triggers_) c->rb_ = nullptr;
  colliders_.clear();
  triggers_.clear();
  sys->Unregister(this);
  delete body_;
  delete compound_;
  body_ = nullptr;
  compound_ = nullptr;
  sys_ = nullptr;
}

// Builds the Bullet body once and returns the same one afterwards; without an object there is
// nothing to build and it returns null. The pose must be in motion_ before construction, since
// Bullet reads the starting transform from the motion state. Register comes before ApplyFlags so
// that the system's gravity is at hand.
btRigidBody* Rigidbody::EnsureBody() {
  if (body_) return body_;
  if (!gameObject()) return nullptr;
  Physics3DSystem& sys = Physics3DSystem::Get();
  Transform* t = transform();
  compound_ = new btCompoundShape(true, 1);
  motion_ = std::make_unique<phys3d::BodyMotion>();
  motion_->rb = this;
  motion_->sys = &sys;
  motion_->pose = Pose(t->position(), t->rotation());
  btRigidBody::btRigidBodyConstructionInfo info(mass_, motion_.get(), compound_, btVector3(1, 1, 1));
  info.m_linearDamping = ToDamping(drag_);
  info.m_angularDamping = ToDamping(angularDrag_);
  body_ = new btRigidBody(info);
  body_->setUserPointer(this);
  body_->setUserIndex(phys3d::kOwnsBody);
  version_ = t->worldVersion();
  prevPos_ = stepPos_ = t->position();
  prevRot_ = stepRot_ = t->rotation();
  sys.Register(this);
  ApplyFlags();
  ApplyMass();
  if (gameObject()->activeInHierarchy()) sys.Readd(this);
  return body_;
}

void Rigidbody::ApplyMass() {
  if (!body_) return;
  if (isKinematic_) {
    body_->setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    btCollisionShape* s = body_->getCollisionShape();
    if (s && !(s == compound_ && compound_->getNumChildShapes() == 0)) s->calculateLocalInertia(mass_, inertia);
    // An empty compound, a flat result or a non-finite one would leave the body unable to turn
    // properly, so a tenth of the mass stands in on each axis: mass 2 gives 0.2.
    if (!(inertia.length2() > 0) || !std::isfinite(inertia.length2())) inertia = btVector3(1, 1, 1) * (mass_ * 0.1f);
    body_->setMassProps(mass_, inertia);
  }
  // Bullet marks a body of zero mass as static. ApplyFlags must follow to clear that mark and set
  // the kinematic one; it also recomputes the gravity force for the new mass.
  ApplyFlags();
  body_->updateInertiaTensor();
}

void Rigidbody::ApplyFlags() {
  if (!body_) return;
  int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body_->setCollisionFlags(flags);
  // This flag stops Bullet from giving the body the world's gravity when that changes or when the
  // body joins the world.
  int bodyFlags = body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  body_->setFlags(useGravity_ ? bodyFlags : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
  Vector3 g = sys_ ? sys_->gravity() : Vector3(0, -9.81f, 0);
  body_->setGravity(useGravity_ && !isKinematic_ ? BT(g) : btVector3(0, 0, 0));
  body_->setDamping(ToDamping(drag_), ToDamping(angularDrag_));
  using namespace RigidbodyConstraints;
  // A factor of 0 cancels motion on a frozen axis and 1 leaves it free: FreezePositionY alone
  // gives a linear factor of (1, 0, 1).
  auto factor = [&](uint32_t x, uint32_t y, uint32_t z) {
    return btVector3(constraints_ & x ? 0.0f : 1.0f, constraints_ & y ? 0.0f : 1.0f, constraints_ & z ? 0.0f : 1.0f);
  };
  body_->setLinearFactor(factor(FreezePositionX, FreezePositionY, FreezePositionZ));
  body_->setAngularFactor(factor(FreezeRotationX, FreezeRotationY, FreezeRotationZ));
  if (ccd_) {
    btVector3 lo, hi;
    body_->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    float r = std::max(0.01f, (hi - lo).minAxis() == 0 ? 0.5f * (hi - lo)[(hi - lo).minAxis()] : 0.25f * (hi - lo).length());
    body_->setCcdMotionThreshold(r * 0.5f);
    body_->setCcdSweptSphereRadius(r * 0.4f);
  } else {
    body_->setCcdMotionThreshold(0);
  }
}

// Colliders enabled before this body existed belong to a body further up or to none. Those that
// now have this one as nearest are reattached; a negative index means the system does not hold the
// collider.
void Rigidbody::ClaimColliders() {
  if (!sys_) return;
  for (Collider* c : GetComponentsInChildren<Collider>())
    if (c->index_ >= 0 && c->rb_ != this && Physics3DSystem::NearestBody(c) == this) sys_->Reattach(c);
}

void Rigidbody::Awake() {
  EnsureBody();
  ClaimColliders();
}

void Rigidbody::OnEnable() {
  if (EnsureBody() && !inWorld_ && sys_) sys_->Readd(this);
}

void Rigidbody::OnDisable() {
  if (sys_ && inWorld_) sys_->Readd(this);  // off: out of the world
}

void Rigidbody::OnTransformParentChanged() {
  if (sys_) sys_->HierarchyChanged();
}

void Rigidbody::set_mass(float m) {
  // Written as a negated test so that NaN is refused too.
  if (!(m > 0) || !std::isfinite(m)) {
    log::Warning("Rigidbody mass must be above 0; keeping " + std::to_string(mass_));
    return;
  }
  mass_ = m;
  ApplyMass();
}

void Rigidbody::set_drag(float d) {
  drag_ = std::max(d, 0.0f);
  ApplyFlags();
}

void Rigidbody::set_angularDrag(float d) {
  angularDrag_ = std::max(d, 0.0f);
  ApplyFlags();
}

void Rigidbody::set_useGravity(bool g) {
  if (useGravity_ == g) return;
  useGravity_ = g;
  ApplyFlags();
  // Bullet applies no gravity to a sleeping body, so it has to wake to feel the change.
  if (body_ && inWorld_) body_->activate(true);
}

void Rigidbody::set_isKinematic(bool k) {
  if (isKinematic_ == k) return;
  isKinematic_ = k;
  if (!body_ || !sys_) return;
  // Dynamic bodies hold convex shapes only: the colliders rebuild for the new kind.
  auto solid = colliders_;
  // isKinematic_ already holds the new value, which Attach reads to choose the shape. Triggers are
  // left out because their shape does not depend on the body's kind.
  for (Collider* c : solid) sys_->Reattach(c);
  ApplyMass();
  sys_->Readd(this);
  // A kinematic body carries the velocity Bullet derived from its moves; clearing it lets the
  // dynamic body start from rest.
  if (!k) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->activate(true);
  }
}

void Rigidbody::set_constraints(uint32_t c) {
  constraints_ = c;
  ApplyFlags();
}

void Rigidbody::set_continuousCollision(bool on) {
  ccd_ = on;
  ApplyFlags();
}

Vector3 Rigidbody::velocity() const { return body_ ? V3(body_->getLinearVelocity()) : Vector3(0.0f); }

void Rigidbody::set_velocity(Vector3 v) {
  if (btRigidBody* b = EnsureBody(); b && !isKinematic_) {
    b->setLinearVelocity(BT(v));
    if (glm::length(v) > 0) b->activate(true);
    // Marking makes the next Sync refresh preVelocity_, which the relative velocity of Enter
    // messages is taken from.
    sys_->Mark(this);
  }
}

Vector3 Rigidbody::angularVelocity() const { return body_ ? V3(body_->getAngularVelocity()) : Vector3(0.0f); }

void Rigidbody::set_angularVelocity(Vector3 w) {
  if (btRigidBody* b = EnsureBody(); b && !isKinematic_) {
    b->setAngularVelocity(BT(w));
    if (glm::length(w) > 0) b->activate(true);
  }
}

// Syncs first so that a transform just moved by code is seen. The result is the simulated pose,
// which differs from the transform while that shows an interpolated one.
Vector3 Rigidbody::position() const {
  if (!body_) return gameObject() ? transform()->position() : Vector3(0.0f);
  if (sys_) sys_->SyncBody(const_cast<Rigidbody*>(this));
  return V3(motion_->pose.getOrigin());
}

Quaternion Rigidbody::rotation() const {
  if (!body_) return gameObject() ? transform()->rotation() : Quaternion(1, 0, 0, 0);
  if (sys_) sys_->SyncBody(const_cast<Rigidbody*>(this));
  return Q(motion_->pose.getRotation());
}

void Rigidbody::set_position(Vector3 p) {
  if (!EnsureBody()) return;
  Quaternion q = rotation();
  transform()->SetPositionAndRotation(p, q);
  sys_->SyncBody(this);
}

void Rigidbody::set_rotation(Quaternion q) {
  if (!EnsureBody()) return;
  Vector3 p = position();
  transform()->SetPositionAndRotation(p, q);
  sys_->SyncBody(this);
}

// Child shapes are placed relative to the body's origin and not recentred, so the centre of mass
// is that origin.
Vector3 Rigidbody::worldCenterOfMass() const { return position(); }

// Bullet divides by mass, so the modes that ignore mass multiply by it first: with mass 2, a
// VelocityChange of 3 becomes an impulse of 6 and adds a speed of 3. Forces build up until the
// next step, while impulses change the velocity at once.
void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  btRigidBody* b = EnsureBody();
  if (!b || isKinematic_) return;
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(BT(f)); break;
    case ForceMode::Acceleration: b->applyCentralForce(BT(f * mass_)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(BT(f)); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(BT(f * mass_)); break;
  }
  b->activate(true);
  sys_->Mark(this);
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  btRigidBody* b = EnsureBody();
  if (!b || isKinematic_) return;
  btVector3 t = BT(torque);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
      // Mass ignored: the change is in angular terms, scaled by the body's own inertia.
      btVector3 inv = b->getInvInertiaDiagLocal();
      btMatrix3x3 basis = b->getWorldTransform().getBasis();
      // Multiplying from the left brings the torque into the body's own axes, where inertia is
      // diagonal. Dividing by an inverse inertia of 0.5 turns 3 into 6; an axis whose inverse is 0
      // gets no torque.
      btVector3 local = t * basis;
      btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                       inv.z() > 0 ? local.z() / inv.z() : 0);
      btVector3 world = basis * scaled;
      if (mode == ForceMode::Acceleration)
        b->applyTorque(world);
      else
        b->applyTorqueImpulse(world);
      break;
    }
  }
  b->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 at, ForceMode mode) {
  btRigidBody* b = EnsureBody();
  if (!b || isKinematic_) return;
  btVector3 rel = BT(at - position());
  switch (mode) {
    case ForceMode::Force: b->applyForce(BT(f), rel); break;
    case ForceMode::Acceleration: b->applyForce(BT(f * mass_), rel); break;
    case ForceMode::Impulse: b->applyImpulse(BT(f), rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(BT(f * mass_), rel); break;
  }
  b->activate(true);
  sys_->Mark(this);
}

// For a kinematic body this just records the target, which FixedStep applies; a second call before
// the step replaces it.
void Rigidbody::MovePosition(Vector3 p) {
  if (!EnsureBody()) return;
  if (!isKinematic_) {
    set_position(p);
    return;
  }
  moveTarget_ = p;
  hasMove_ = true;
  sys_->RequestMove(this);
}

void Rigidbody::MoveRotation(Quaternion q) {
  if (!EnsureBody()) return;
  if (!isKinematic_) {
    set_rotation(q);
    return;
  }
  turnTarget_ = glm::normalize(q);
  hasTurn_ = true;
  sys_->RequestMove(this);
}

bool Rigidbody::IsSleeping() const { return !body_ || !inWorld_ || !body_->isActive(); }

void Rigidbody::WakeUp() {
  if (btRigidBody* b = EnsureBody()) b->activate(true);
}

void Rigidbody::Sleep() {
  btRigidBody* b = EnsureBody();
  // Kinematic bodies are kept permanently awake by Readd, so they are not put to sleep here.
  if (!b || isKinematic_) return;
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->forceActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
