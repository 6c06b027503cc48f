/*
 * Turns collider settings into Bullet shapes and answers geometric queries against one collider at
 * a time. Setters store their value and call ShapeChanged, which has the physics system attach the
 * collider again; while sys_ is null the value is just kept. MakeShape gives a new shape for a
 * world scale, with box, sphere and capsule sizes floored so a zero field still yields a usable
 * shape. Queries sync first, then test shape_ at the transform the system reports.
 */
#include "engine/physics3d/collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics3d/detail/system.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {
using phys3d::BT;
using phys3d::Pose;
using phys3d::V3;

// Bullet rounds shapes by a margin; small shapes get a smaller one so they keep their size.
float MarginFor(float smallestHalf) { return std::clamp(smallestHalf * 0.2f, 0.001f, 0.04f); }

float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
}  // namespace

// The enum's order settles the mode, so swapping the surfaces changes nothing: 0.6 (Average) with
// 0.2 (Multiply) gives 0.12, while two Averages give 0.4.
float PhysicMaterial::Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb) {
  switch (std::max(ma, mb)) {
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    default: return (a + b) * 0.5f;
  }
}

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

Collider::~Collider() {
  if (sys_) sys_->Disable(this, false);
}

void Collider::set_isTrigger(bool t) {
  if (isTrigger_ == t) return;
  isTrigger_ = t;
  ShapeChanged();
}

// There is no early return for an equal pointer, because assigning the same material again is how
// edits to it take effect.
void Collider::set_sharedMaterial(std::shared_ptr<PhysicMaterial> m) {
  material_ = std::move(m);
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return rb_; }

Bounds Collider::bounds() const {
  if (!sys_ || !shape_) return {};
  sys_->Sync();
  btVector3 lo, hi;
  shape_->getAabb(sys_->ShapeTransform(this), lo, hi);
  Bounds b;
  b.SetMinMax(V3(lo), V3(hi));
  return b;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
  if (!sys_ || !shape_) return position;
  sys_->Sync();
  // GJK handles convex shapes only, and the cast below relies on this check.
  if (!shape_->isConvex()) return bounds().ClosestPoint(position);
  btSphereShape point(0.0f);
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(static_cast<btConvexShape*>(shape_), &point, &simplex, &epa);
  btGjkPairDetector::ClosestPointInput in;
  in.m_transformA = sys_->ShapeTransform(this);
  in.m_transformB = Pose(position, Quaternion(1, 0, 0, 0));
  btPointCollector out;
  gjk.getClosestPoints(in, out, nullptr);
  if (!out.m_hasResult || out.m_distance <= 0) return position;
  // Bullet reports the point on B, here the query point, and a normal from B towards the collider.
  // With the query at x = 3 and a face at x = 1, the normal is -x and the distance 2, which lands
  // on x = 1.
  return V3(out.m_pointInWorld + out.m_normalOnBInWorld * out.m_distance);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  hit = {};
  if (!sys_ || !shape_ || !(maxDistance > 0)) return false;
  sys_->Sync();
  // The cap keeps the end point finite when maxDistance is infinite; the hit fraction is scaled by
  // this same reach, so 0.25 of 40 gives a distance of 10.
  float reach = std::min(maxDistance, Physics::kLongestRay);
  btVector3 from = BT(ray.origin), to = BT(ray.origin + ray.direction * reach);
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  // A temporary object carries the shape, so the ray meets this collider alone and no world is
  // searched.
  btCollisionObject probe;
  probe.setCollisionShape(shape_);
  probe.setWorldTransform(sys_->ShapeTransform(this));
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), &probe, shape_,
                                  probe.getWorldTransform(), cb);
  if (!cb.hasHit()) return false;
  hit.collider = const_cast<Collider*>(this);
  hit.point = V3(cb.m_hitPointWorld);
  hit.normal = glm::normalize(V3(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * reach;
  return true;
}

void Collider::OnEnable() { Physics3DSystem::Get().Enable(this); }

void Collider::OnDisable() {
  if (sys_) sys_->Disable(this, true);
}

// A new parent can put a different Rigidbody above this object, so the owning body has to be
// looked up again.
void Collider::OnTransformParentChanged() {
  if (sys_) sys_->Reattach(this);
}

void Collider::ShapeChanged() {
  if (sys_) sys_->Reattach(this);
}

// --- kinds ----------------------------------------------------------------------------------

void BoxCollider::set_center(Vector3 c) {
  center_ = c;
  ShapeChanged();
}

void BoxCollider::set_size(Vector3 s) {
  size_ = s;
  ShapeChanged();
}

btCollisionShape* BoxCollider::MakeShape(Vector3 scale, bool) {
  // Bullet takes half extents: size 2 at scale 3 gives 3. The thinnest side then sets the margin.
  Vector3 h = glm::max(glm::abs(size_) * scale * 0.5f, Vector3(1e-4f));
  auto* s = new btBoxShape(BT(h));
  s->setMargin(MarginFor(std::min({h.x, h.y, h.z})));
  return s;
}

void SphereCollider::set_center(Vector3 c) {
  center_ = c;
  ShapeChanged();
}

void SphereCollider::set_radius(float r) {
  radius_ = r;
  ShapeChanged();
}

// A Bullet sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 2,
// 3) gives 1.5.
btCollisionShape* SphereCollider::MakeShape(Vector3 scale, bool) {
  return new btSphereShape(std::max(std::fabs(radius_) * MaxAbs(scale), 1e-4f));
}

void CapsuleCollider::set_center(Vector3 c) {
  center_ = c;
  ShapeChanged();
}

void CapsuleCollider::set_radius(float r) {
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::set_height(float h) {
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::set_direction(int d) {
  // MakeShape indexes the scale with direction_, so a value outside 0 to 2 must not be stored.
  if (d < 0 || d > 2) {
    log::Warning("CapsuleCollider direction must be 0, 1 or 2 (got " + std::to_string(d) + "); keeping " +
                 std::to_string(direction_));
    return;
  }
  direction_ = d;
  ShapeChanged();
}

btCollisionShape* CapsuleCollider::MakeShape(Vector3 scale, bool) {
  int a = direction_, b = (direction_ + 1) % 3, c = (direction_ + 2) % 3;
  // The wider cross axis scales the radius and the capsule's own axis scales the height. Bullet
  // wants the height without caps: radius 0.5, height 2, direction 1 at scale (1, 2, 3) gives r =
  // 1.5, h = 4 and a cylinder of 1. A height below 2r leaves a sphere.
  float r = std::max(std::fabs(radius_) * std::max(std::fabs(scale[b]), std::fabs(scale[c])), 1e-4f);
  float h = std::fabs(height_) * std::fabs(scale[a]);
  float cyl = std::max(h - 2 * r, 0.0f);
  switch (direction_) {
    case 0: return new btCapsuleShapeX(r, cyl);
    case 2: return new btCapsuleShapeZ(r, cyl);
    default: return new btCapsuleShape(r, cyl);
  }
}

MeshCollider::MeshCollider() = default;

// Leaving this to the base destructor would be too late, as triangles_ is already freed when that
// runs.
MeshCollider::~MeshCollider() {
  // The shape reads the triangles kept here: it goes first.
  if (sys_) sys_->Disable(this, false);
}

void MeshCollider::set_sharedMesh(std::shared_ptr<Mesh> m) {
  mesh_ = std::move(m);
  ShapeChanged();
}

void MeshCollider::set_convex(bool c) {
  if (convex_ == c) return;
  convex_ = c;
  ShapeChanged();
}

btCollisionShape* MeshCollider::MakeShape(Vector3 scale, bool dynamic) {
  meshVersion_ = mesh_ ? mesh_->version() : 0;
  std::vector<int> tris = mesh_ ? mesh_->triangles() : std::vector<int>{};
  const std::vector<Vector3>& verts = mesh_ ? mesh_->vertices() : std::vector<Vector3>{};
  if (verts.empty() || (!convex_ && !dynamic && tris.size() < 3)) {
    log::Warning("MeshCollider on " + name() + ": the mesh is " + (mesh_ ? "empty" : "missing") +
                 "; it collides with nothing");
    return nullptr;
  }
  if (convex_ || dynamic) {
    if (dynamic && !convex_) log::Info("MeshCollider on " + name() + ": a moving body takes the mesh's convex hull");
    auto* hull = new btConvexHullShape();
    // False puts off the bounds update for each point; recalcLocalAabb does it once after the
    // loop.
    for (Vector3 v : verts) hull->addPoint(BT(v * scale), false);
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    return hull;
  }
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  int n = static_cast<int>(verts.size());
  int kept = 0;
  // An incomplete last triple is ignored, so 7 indices give two triangles; triples with an index
  // outside the vertices are skipped.
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    int a = tris[i], b = tris[i + 1], c = tris[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    mesh->addTriangle(BT(verts[a] * scale), BT(verts[b] * scale), BT(verts[c] * scale), false);
    ++kept;
  }
  if (kept == 0) {
    log::Warning("MeshCollider on " + name() + ": the mesh has no triangles; it collides with nothing");
    return nullptr;
  }
  auto* shape = new btBvhTriangleMeshShape(mesh.get(), true);
  // The BVH shape keeps only a pointer to the triangles, so they must outlive it. This assignment
  // also frees the previous set, so a shape built on that must be out of use by now.
  triangles_ = std::move(mesh);
  return shape;
}

}  // namespace engine
