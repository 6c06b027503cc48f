/*
 * Binds a component to a Box2D body that is made on demand. EnsureBody builds it from the
 * transform and the stored settings, so type, mass and gravity scale can be set before there is a
 * body. Pose calls go through the system: SyncBody takes in a transform that code has moved, and
 * WriteBack carries the body's pose to the transform. ApplyMass has to run again after a change of
 * shapes or type, because Box2D then recomputes the mass from the fixtures.
 */
#include "engine/physics2d/rigidbody2d.h"

#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/detail/system.h"

namespace engine {
namespace {
using phys2d::B2;
using phys2d::V2;

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

// The default angular drag of a body.
constexpr float kAngularDamping = 0.05f;
}  // namespace

Rigidbody2D::~Rigidbody2D() {
  if (!sys_) return;
  // Colliders still on go to the next body up, or stand on their own.
  auto colliders = colliders_;
  // Reattach can erase the collider from colliders_, which is why the loop walks a copy.
  for (Collider2D* c : colliders) sys_->Reattach(c);
  for (Collider2D* c : colliders_) c->rb_ = nullptr;  // only if something went wrong above
  colliders_.clear();
  b2Body* b = body_;
  Physics2DSystem* sys = sys_;
  sys->Unregister(this);
  body_ = nullptr;
  sys_ = nullptr;
  // The members are cleared first; DestroyBody then reports joints still on the body to
  // SayGoodbye, which clears their joint_.
  sys->world().DestroyBody(b);
}

b2Body* Rigidbody2D::EnsureBody() {
  if (body_) return body_;
  if (!gameObject()) return nullptr;
  Physics2DSystem& sys = Physics2DSystem::Get();
  Transform* t = transform();
  // Recording the starting pose keeps the first SyncBody from taking it for a move.
  lastPos_ = t->position();
  lastRot_ = t->rotation();
  phys2d::Pose2 pose = phys2d::PoseOf(lastPos_, lastRot_);
  lastBodyPos_ = pose.p;
  lastAngle_ = pose.angle;
  b2BodyDef def;
  def.type = ToB2(type_);
  def.position = B2(pose.p);
  def.angle = pose.angle;
  def.gravityScale = gravityScale_;
  def.angularDamping = kAngularDamping;
  def.enabled = simulated_ && isActiveAndEnabled();
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = sys.world().CreateBody(&def);
  sys.Register(this);
  ApplyMass();
  return body_;
}

void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Box2D sums the shapes (density 1); keep their centre and spread but scale to our mass.
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  // GetMassData gives the inertia about the body's origin, so the centre's share (mass times
  // squared distance) is taken off, the rest scaled, and the share put back for the new mass. A 2
  // by 2 box centred at (1, 0) has mass 4 and inertia 6.67; for mass 1 that gives 2.67 / 4 + 1 =
  // 1.67.
  float c2 = b2Dot(md.center, md.center);
  b2MassData out;
  out.mass = mass_;
  out.center = md.center;
  float centralI = md.I - md.mass * c2;
  out.I = (md.mass > 0 && centralI > 0) ? centralI * (mass_ / md.mass) + mass_ * c2 : 0.0f;
  body_->SetMassData(&out);
}

void Rigidbody2D::UpdateEnabled() {
  if (!body_) return;
  bool on = simulated_ && isActiveAndEnabled();
  if (on == body_->IsEnabled()) return;
  // Sync passes over disabled bodies, so moves made while off are taken in here, before the
  // fixtures return to the broad phase.
  if (on && sys_) sys_->SyncBody(this);
  body_->SetEnabled(on);
}

void Rigidbody2D::ClaimColliders() {
  if (!sys_) return;
  // Colliders enabled before this body existed sit on an outer body or a static holder; those now
  // nearest to this one move over.
  for (Collider2D* c : GetComponentsInChildren<Collider2D>())
    if (c->index_ >= 0 && c->rb_ != this && Physics2DSystem::NearestBody(c) == this) sys_->Reattach(c);
}

void Rigidbody2D::Awake() {
  EnsureBody();
  ClaimColliders();
  // Joints added before their body waited for it.
  for (Joint2D* j : GetComponents<Joint2D>())
    if (!j->joint_) j->Rebuild();
}

void Rigidbody2D::OnEnable() {
  EnsureBody();
  UpdateEnabled();
}

void Rigidbody2D::OnDisable() {
  if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::set_bodyType(RigidbodyType2D t) {
  if (type_ == t) return;
  type_ = t;
  if (!body_) return;
  body_->SetType(ToB2(t));
  if (sys_) sys_->TypeChanged(this);
  ApplyMass();
}

void Rigidbody2D::set_simulated(bool s) {
  if (simulated_ == s) return;
  simulated_ = s;
  UpdateEnabled();
}

void Rigidbody2D::set_mass(float m) {
  // Written as a negation so that NaN is refused too.
  if (!(m > 0) || !std::isfinite(m)) {
    log::Warning("Rigidbody2D mass must be above 0; keeping " + std::to_string(mass_));
    return;
  }
  mass_ = m;
  ApplyMass();
}

void Rigidbody2D::set_gravityScale(float g) {
  gravityScale_ = g;
  if (body_) body_->SetGravityScale(g);
}

Vector2 Rigidbody2D::velocity() const { return body_ ? V2(body_->GetLinearVelocity()) : Vector2(0.0f); }

void Rigidbody2D::set_velocity(Vector2 v) {
  if (b2Body* b = EnsureBody()) b->SetLinearVelocity(B2(v));
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : 0.0f; }

void Rigidbody2D::set_angularVelocity(float degreesPerSecond) {
  if (b2Body* b = EnsureBody()) b->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
  if (!body_) return gameObject() ? Vector2(transform()->position()) : Vector2(0.0f);
  if (sys_) sys_->SyncBody(const_cast<Rigidbody2D*>(this));
  return V2(body_->GetPosition());
}

void Rigidbody2D::set_position(Vector2 p) {
  b2Body* b = EnsureBody();
  if (!b) return;
  // Syncing first brings in a rotation that code has just given the transform; WriteBack would
  // otherwise record it as known and the body would miss it.
  sys_->SyncBody(this);
  b->SetTransform(B2(p), b->GetAngle());
  if (b->GetType() != b2_staticBody) b->SetAwake(true);
  sys_->WriteBack(this);
}

float Rigidbody2D::rotation() const {
  if (!body_) return 0.0f;
  if (sys_) sys_->SyncBody(const_cast<Rigidbody2D*>(this));
  return body_->GetAngle() * Mathf::Rad2Deg;
}

void Rigidbody2D::set_rotation(float degrees) {
  b2Body* b = EnsureBody();
  if (!b) return;
  sys_->SyncBody(this);
  b->SetTransform(b->GetPosition(), degrees * Mathf::Deg2Rad);
  if (b->GetType() != b2_staticBody) b->SetAwake(true);
  sys_->WriteBack(this);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  b2Body* b = EnsureBody();
  if (!b) return;
  // Box2D ignores both kinds on bodies that are not dynamic; the final true wakes a sleeping one.
  if (mode == ForceMode2D::Impulse)
    b->ApplyLinearImpulseToCenter(B2(force), true);
  else
    b->ApplyForceToCenter(B2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode) {
  b2Body* b = EnsureBody();
  if (!b) return;
  if (mode == ForceMode2D::Impulse)
    b->ApplyLinearImpulse(B2(force), B2(position), true);
  else
    b->ApplyForce(B2(force), B2(position), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  b2Body* b = EnsureBody();
  if (!b) return;
  if (mode == ForceMode2D::Impulse)
    b->ApplyAngularImpulse(torque, true);
  else
    b->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vector2 position) {
  if (!EnsureBody()) return;
  // The target is just stored; FixedStep turns it into a velocity. A second call before the step
  // replaces the target.
  moveTarget_ = position;
  hasMove_ = true;
  sys_->RequestMove(this);
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (b2Body* b = EnsureBody()) b->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  // Box2D also zeroes the velocities and pending forces when it puts a body to sleep.
  if (b2Body* b = EnsureBody()) b->SetAwake(false);
}

}  // namespace engine
