/*
 * Builds Box2D wheel and mouse joints from component settings and keeps them up to date. Rebuild
 * is the common path: it drops the old joint, makes sure the bodies exist and are synced, has the
 * subclass Create the new one, then registers it with the system. Settings that Box2D can change
 * on a live joint go through the Apply methods or direct setters instead. While joint_ is null
 * those paths only store the value, for the next Create to read.
 */
#include "engine/physics2d/joints2d.h"

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/physics2d/detail/system.h"

namespace engine {
namespace {
using phys2d::B2;
using phys2d::V2;

Vector2 WorldPoint(const Transform* t, Vector2 local) { return Vector2(t->TransformPoint(Vector3(local, 0.0f))); }
}  // namespace

Joint2D::~Joint2D() { Destroy(); }

b2Body* Joint2D::BodyOf(const Rigidbody2D* rb) { return rb ? rb->body_ : nullptr; }

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Joint2D::set_connectedBody(Rigidbody2D* rb) {
  connected_ = rb;
  Rebuild();
}

void Joint2D::set_enableCollision(bool e) {
  enableCollision_ = e;
  Rebuild();
}

void Joint2D::OnEnable() { Rebuild(); }
void Joint2D::OnDisable() { Destroy(); }

void Joint2D::Destroy() {
  if (joint_ && sys_) sys_->world().DestroyJoint(joint_);
  joint_ = nullptr;
  if (sys_) sys_->Unregister(this);
  sys_ = nullptr;
}

void Joint2D::Rebuild() {
  // Going first means that every early return below leaves no old joint behind.
  Destroy();
  if (!isActiveAndEnabled()) return;
  Rigidbody2D* own = GetComponent<Rigidbody2D>();
  if (!own || !own->EnsureBody()) {
    if (!warned_) log::Warning("A 2D joint on '" + name() + "' needs a Rigidbody2D on the same object");
    warned_ = true;
    return;
  }
  warned_ = false;
  Physics2DSystem& sys = Physics2DSystem::Get();
  // Create measures anchors against the body's pose, so a transform moved by code must reach the
  // body first.
  sys.SyncBody(own);
  if (Rigidbody2D* other = connected_.get()) {
    if (!other->EnsureBody()) return;
    sys.SyncBody(other);
  }
  b2Joint* j = Create(sys, *own);
  if (!j) return;
  j->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  joint_ = j;
  sys_ = &sys;
  sys.Register(this);
}

// --- wheel ----------------------------------------------------------------------------------

void WheelJoint2D::set_anchor(Vector2 a) {
  anchor_ = a;
  Rebuild();
}
void WheelJoint2D::set_connectedAnchor(Vector2 a) {
  connectedAnchor_ = a;
  // Without this the Rebuild below would overwrite the given anchor with the computed one.
  autoConnected_ = false;
  Rebuild();
}
void WheelJoint2D::set_autoConfigureConnectedAnchor(bool a) {
  autoConnected_ = a;
  Rebuild();
}
void WheelJoint2D::set_suspension(JointSuspension2D s) {
  // Box2D takes the axis only when the joint is made, while stiffness and damping can change live.
  // The comparison has to come before the old value is overwritten.
  bool axisChanged = s.angle != suspension_.angle;
  suspension_ = s;
  if (axisChanged)
    Rebuild();
  else
    ApplySpring();
}
void WheelJoint2D::set_useMotor(bool u) {
  useMotor_ = u;
  ApplyMotor();
}
void WheelJoint2D::set_motor(JointMotor2D m) {
  motor_ = m;
  useMotor_ = true;
  ApplyMotor();
}

float WheelJoint2D::jointSpeed() const {
  return joint_ ? static_cast<b2WheelJoint*>(joint_)->GetJointAngularSpeed() * Mathf::Rad2Deg : 0.0f;
}

void WheelJoint2D::ApplyMotor() {
  if (!joint_) return;
  auto* w = static_cast<b2WheelJoint*>(joint_);
  w->EnableMotor(useMotor_);
  w->SetMotorSpeed(motor_.motorSpeed * Mathf::Deg2Rad);
  w->SetMaxMotorTorque(std::max(0.0f, motor_.maxMotorTorque));
  w->GetBodyA()->SetAwake(true);
  w->GetBodyB()->SetAwake(true);
}

void WheelJoint2D::ApplySpring() {
  if (!joint_) return;
  auto* w = static_cast<b2WheelJoint*>(joint_);
  float k = 0, d = 0;
  // Turns frequency and damping ratio into values for the bodies' present masses. With mass 1
  // against a static body, 2 Hz and 0.7 give k of about 158 and d of about 17.6.
  b2LinearStiffness(k, d, std::max(0.0f, suspension_.frequency), std::max(0.0f, suspension_.dampingRatio),
                    w->GetBodyA(), w->GetBodyB());
  w->SetStiffness(k);
  w->SetDamping(d);
}

b2Joint* WheelJoint2D::Create(Physics2DSystem& sys, Rigidbody2D& own) {
  Rigidbody2D* other = connectedBody();
  b2Body* a = BodyOf(&own);
  b2Body* b = other ? BodyOf(other) : sys.Ground();
  // Box2D can't join a body to itself; null tells Rebuild to register nothing.
  if (!a || !b || a == b) return nullptr;
  Vector2 worldAnchor = WorldPoint(own.transform(), anchor_);
  if (autoConnected_)
    connectedAnchor_ = other ? Vector2(other->transform()->InverseTransformPoint(Vector3(worldAnchor, 0))) : worldAnchor;
  // With no connected body the stored anchor is already a world point.
  Vector2 worldConnected = other ? WorldPoint(other->transform(), connectedAnchor_) : connectedAnchor_;
  b2WheelJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  // Going through world space keeps the transform's scale in the anchor, since a Box2D body has
  // only position and angle.
  def.localAnchorA = a->GetLocalPoint(B2(worldAnchor));
  def.localAnchorB = b->GetLocalPoint(B2(worldConnected));
  float axis = suspension_.angle * Mathf::Deg2Rad;
  // The default 90 degrees gives (0, 1), travel along the body's own y axis.
  def.localAxisA.Set(std::cos(axis), std::sin(axis));
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
  def.maxMotorTorque = std::max(0.0f, motor_.maxMotorTorque);
  def.collideConnected = enableCollision();
  b2LinearStiffness(def.stiffness, def.damping, std::max(0.0f, suspension_.frequency),
                    std::max(0.0f, suspension_.dampingRatio), a, b);
  return sys.world().CreateJoint(&def);
}

// --- target ---------------------------------------------------------------------------------

void TargetJoint2D::set_anchor(Vector2 a) {
  anchor_ = a;
  Rebuild();
}

Vector2 TargetJoint2D::target() const {
  // Until a target is set this follows the anchor's current place, so it moves with the object.
  if (targetSet_) return target_;
  return gameObject() ? WorldPoint(transform(), anchor_) : anchor_;
}

void TargetJoint2D::set_target(Vector2 t) {
  target_ = t;
  targetSet_ = true;
  if (joint_) static_cast<b2MouseJoint*>(joint_)->SetTarget(B2(t));
}

void TargetJoint2D::set_frequency(float hz) {
  frequency_ = hz;
  ApplySpring();
}
void TargetJoint2D::set_dampingRatio(float d) {
  dampingRatio_ = d;
  ApplySpring();
}
void TargetJoint2D::set_maxForce(float f) {
  maxForce_ = f;
  // Only the value sent to Box2D is clamped; maxForce() still returns what was given.
  if (joint_) static_cast<b2MouseJoint*>(joint_)->SetMaxForce(std::max(0.0f, f));
}

void TargetJoint2D::ApplySpring() {
  if (!joint_) return;
  auto* m = static_cast<b2MouseJoint*>(joint_);
  float k = 0, d = 0;
  b2LinearStiffness(k, d, std::max(0.0f, frequency_), std::max(0.0f, dampingRatio_), m->GetBodyA(), m->GetBodyB());
  m->SetStiffness(k);
  m->SetDamping(d);
}

b2Joint* TargetJoint2D::Create(Physics2DSystem& sys, Rigidbody2D& own) {
  b2Body* body = BodyOf(&own);
  if (!body) return nullptr;
  Vector2 worldAnchor = WorldPoint(own.transform(), anchor_);
  b2MouseJointDef def;
  def.bodyA = sys.Ground();
  def.bodyB = body;
  def.target = B2(worldAnchor);  // Box2D anchors the body where the first target is
  def.maxForce = std::max(0.0f, maxForce_);
  b2LinearStiffness(def.stiffness, def.damping, std::max(0.0f, frequency_), std::max(0.0f, dampingRatio_), def.bodyA,
                    body);
  auto* j = static_cast<b2MouseJoint*>(sys.world().CreateJoint(&def));
  // The real target goes in only after creation. With the anchor at (0,0) and the target at (3,0),
  // creating at (3,0) would attach the body there and leave nothing to pull.
  j->SetTarget(B2(target()));
  return j;
}

}  // namespace engine
