/*
 * Answers spatial questions about the Bullet world: rays, swept shapes, overlaps and the depth of
 * one collider in another. Each query hands Bullet a small local callback struct, which turns the
 * reported object and part into a Collider, filters it and keeps what the query wants. Raycast,
 * SphereCast, Overlap and Penetration first push moved transforms into Bullet with Sync, while
 * Sweep takes the world as it stands. The Physics functions at the end are a thin layer over the
 * one running system, so settings such as gravity and trigger hits are shared by all callers.
 */
#include "engine/physics3d/physics3d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics3d/detail/system.h"

namespace engine {
namespace {
using namespace phys3d;

// Gives overlap results a repeatable order, since the order in which Bullet reports contacts
// depends on its internal structures.
bool ByCreation(const Collider* a, const Collider* b) { return a->creationOrder() < b->creationOrder(); }

// Part index Bullet reports for a hit: the child of a compound, else a triangle.
int PartOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }
}  // namespace

// A miss leaves the collider null, so both accessors return null instead of dereferencing it.
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

// --- the system's queries ----------------------------------------------------------------------

bool Physics3DSystem::Passes(const Collider* c, int mask, QueryTriggerInteraction q) const {
  // The callbacks pass on whatever ColliderOf returned, so null has to be handled here, before the
  // first member access.
  if (!c || c->index_ < 0 || !c->gameObject()) return false;
  int layer = c->gameObject()->layer();
  // The range test comes first because shifting a 32-bit value by a negative count or by 32 and
  // more is undefined. With mask 8 and layer 3, 8 >> 3 leaves bit 0 set and the collider passes;
  // layer 2 gives 2, whose bit 0 is clear.
  if (layer < 0 || layer > 31 || !((static_cast<uint32_t>(mask) >> layer) & 1u)) return false;
  // Solid colliders skip this block. Ignore rejects a trigger outright, UseGlobal follows
  // hitTriggers, and any other value lets it through.
  if (c->isTrigger_) {
    if (q == QueryTriggerInteraction::Ignore) return false;
    if (q == QueryTriggerInteraction::UseGlobal && !hitTriggers) return false;
  }
  return true;
}

btTransform Physics3DSystem::ShapeTransform(const Collider* c) const {
  // A collider with a Bullet object of its own takes that object's pose directly.
  if (c->object_) return c->object_->getWorldTransform();
  // A collider that is part of a body has only a pose relative to the body's compound, so the two
  // transforms are chained, body first.
  if (c->rb_ && c->rb_->body_ && c->child_ >= 0)
    return c->rb_->body_->getWorldTransform() * c->rb_->compound_->getChildTransform(c->child_);
  // With neither of those, the pose comes from the Transform; TransformPoint applies the scale to
  // the centre offset.
  const Transform* t = c->transform();
  return Pose(t->TransformPoint(c->LocalCenter()), t->rotation());
}

btTransform Physics3DSystem::ShapeTransformAt(const Collider* c, Vector3 p, Quaternion q) const {
  // The pose is hypothetical but the scale is the object's present one. A local centre of (0, 1,
  // 0) at scale 2, placed at (5, 0, 0) without rotation, ends up at (5, 2, 0).
  Vector3 center = c->LocalCenter() * c->transform()->lossyScale();
  return Pose(p + q * center, q);
}

void Physics3DSystem::Raycast(Vector3 origin, Vector3 dir, float distance, int mask, QueryTriggerInteraction q,
                              bool all, std::vector<RaycastHit>& out) {
  Sync();
  float len = glm::length(dir);
  // Written as negated comparisons so that NaN fails too. A zero direction or distance adds
  // nothing to the output.
  if (!(len > 1e-12f) || !(distance > 0)) return;
  Vector3 d = dir / len;
  // An infinite distance would give Bullet a non-finite end point, so the ray is capped.
  float reach = std::min(distance, Physics::kLongestRay);
  struct Cb final : btCollisionWorld::RayResultCallback {
    Physics3DSystem* sys;
    int mask;
    QueryTriggerInteraction q;
    bool all;
    float reach;
    btVector3 from, to;
    std::vector<RaycastHit>* out;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      Collider* c = ColliderOf(r.m_collisionObject, PartOf(r.m_localShapeInfo));
      // Returning the current closest fraction leaves the ray at its length, so a filtered
      // collider does not hide what lies behind it.
      if (!sys->Passes(c, mask, q)) return m_closestHitFraction;
      btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      RaycastHit hit;
      hit.collider = c;
      hit.point = V3(from.lerp(to, r.m_hitFraction));
      hit.normal = n.length2() > 0 ? V3(n.normalized()) : Vector3(0.0f);
      // The direction was normalised, so the fraction scales straight to world units: 0.25 of a
      // reach of 40 is a distance of 10.
      hit.distance = r.m_hitFraction * reach;
      // Nearest only: lowering the closest fraction makes Bullet drop anything farther, so a later
      // report is nearer and may overwrite the single entry.
      if (!all) {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        if (out->empty()) out->push_back(hit);
        else (*out)[0] = hit;
        return r.m_hitFraction;
      }
      // One collider can be reported several times, for instance once per triangle of a mesh. It
      // keeps one entry, the nearest; the ray is not shortened, so colliders farther on are still
      // reported.
      for (auto& h : *out) {
        if (h.collider == c) {
          if (hit.distance < h.distance) h = hit;
          return m_closestHitFraction;
        }
      }
      out->push_back(hit);
      return m_closestHitFraction;
    }
  } cb;
  cb.sys = this;
  cb.mask = mask;
  cb.q = q;
  cb.all = all;
  cb.reach = reach;
  cb.from = BT(origin);
  cb.to = BT(origin + d * reach);
  size_t first = out.size();
  // Hits are gathered apart from the caller's vector, so the single-hit slot, the duplicate search
  // and the sort see this ray's hits alone.
  std::vector<RaycastHit> found;
  cb.out = &found;
  world_->rayTest(cb.from, cb.to, cb);
  // Equal distances fall back to creation order, which keeps the result the same from run to run.
  std::stable_sort(found.begin(), found.end(), [](const RaycastHit& x, const RaycastHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->creationOrder() < y.collider->creationOrder();
  });
  // Entries the caller already had stay in front, in their order.
  out.insert(out.begin() + static_cast<long>(first), found.begin(), found.end());
}

bool Physics3DSystem::SphereCast(Vector3 origin, float radius, Vector3 dir, float distance, int mask,
                                 QueryTriggerInteraction q, RaycastHit& hit) {
  // Cleared before any early return, so a failed cast never leaves an old hit behind.
  hit = {};
  Sync();
  float len = glm::length(dir);
  if (!(len > 1e-12f) || !(distance > 0) || !(radius > 0)) return false;
  Vector3 d = dir / len;
  float reach = std::min(distance, Physics::kLongestRay);
  struct Cb final : btCollisionWorld::ConvexResultCallback {
    Physics3DSystem* sys;
    int mask;
    QueryTriggerInteraction q;
    RaycastHit* hit;
    float reach;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
      // Overlapping at the start is no hit.
      if (!(r.m_hitFraction > 0)) return m_closestHitFraction;
      Collider* c = ColliderOf(r.m_hitCollisionObject, PartOf(r.m_localShapeInfo));
      if (!sys->Passes(c, mask, q)) return m_closestHitFraction;
      // The closest fraction starts at 1, so without the collider test a first hit exactly at full
      // reach would be thrown away. On a tie the earlier report stays.
      if (r.m_hitFraction >= m_closestHitFraction && hit->collider) return m_closestHitFraction;
      btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      m_closestHitFraction = r.m_hitFraction;
      hit->collider = c;
      hit->point = V3(r.m_hitPointLocal);
      hit->normal = n.length2() > 0 ? V3(n.normalized()) : Vector3(0.0f);
      // This is how far the sphere's centre travels, not the distance to the contact point. A
      // sphere of radius 0.5 sent at a wall 10 away reports 9.5.
      hit->distance = r.m_hitFraction * reach;
      return r.m_hitFraction;
    }
  } cb;
  cb.sys = this;
  cb.mask = mask;
  cb.q = q;
  cb.hit = &hit;
  cb.reach = reach;
  btSphereShape sphere(radius);
  world_->convexSweepTest(&sphere, Pose(origin, Quaternion(1, 0, 0, 0)),
                          Pose(origin + d * reach, Quaternion(1, 0, 0, 0)), cb, 0);
  return hit.collider != nullptr;
}

void Physics3DSystem::Overlap(btCollisionShape* shape, const btTransform& at, int mask, QueryTriggerInteraction q,
                              std::vector<Collider*>& out) {
  Sync();
  // The probe lives only for this call and is never added to the world.
  btCollisionObject probe;
  probe.setCollisionShape(shape);
  probe.setWorldTransform(at);
  // Each query gets a new number, and a collider stamped with it has already been listed. This
  // removes duplicates without searching the output.
  uint32_t mark = ++queryMark_;
  struct Cb final : btCollisionWorld::ContactResultCallback {
    Physics3DSystem* sys;
    const btCollisionObject* probe;
    int mask;
    QueryTriggerInteraction q;
    uint32_t mark;
    std::vector<Collider*>* out;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      // Bullet also reports points that are close but still apart; a distance of exactly 0 counts
      // as overlap.
      if (cp.getDistance() > 0) return 0;
      // The probe may arrive as either of the two objects, so the other one and its part index are
      // picked to match.
      bool first = w0->getCollisionObject() == probe;
      const btCollisionObject* o = first ? w1->getCollisionObject() : w0->getCollisionObject();
      Collider* c = ColliderOf(o, first ? i1 : i0);
      if (!c || c->queryMark_ == mark || !sys->Passes(c, mask, q)) return 0;
      c->queryMark_ = mark;
      out->push_back(c);
      return 0;
    }
  } cb;
  cb.sys = this;
  cb.probe = &probe;
  cb.mask = mask;
  cb.q = q;
  cb.mark = mark;
  cb.out = &out;
  world_->contactTest(&probe, cb);
  // The whole vector is sorted, including entries present before the call.
  std::sort(out.begin(), out.end(), ByCreation);
}

bool Physics3DSystem::Sweep(btConvexShape* shape, const btTransform& from, const btTransform& to,
                            const GameObject* self, int mask, Vector3& normal, float& fraction, Vector3& point) {
  struct Cb final : btCollisionWorld::ConvexResultCallback {
    Physics3DSystem* sys;
    const GameObject* self;
    int mask;
    btVector3 motion;
    Vector3 normal{0.0f}, point{0.0f};
    bool hit = false;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
      Collider* c = ColliderOf(r.m_hitCollisionObject, PartOf(r.m_localShapeInfo));
      if (!c || c->isTrigger() || !sys->Passes(c, mask, QueryTriggerInteraction::Ignore)) return m_closestHitFraction;
      const Transform* st = self ? self->transform() : nullptr;
      // The mover's own colliders and those below it are exempt, or it would be blocked by itself.
      // With a null self nothing is exempt.
      if (st && (c->gameObject() == self || c->transform()->IsChildOf(st))) return m_closestHitFraction;
      btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // Moving away from what it touches is free.
      if (n.dot(motion) >= 0) return m_closestHitFraction;
      // The first accepted hit is taken whatever its fraction; after that only a strictly nearer
      // one replaces it.
      if (hit && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      // Normalising cannot divide by zero here: a zero normal has a dot product of 0 with the
      // motion and was turned away above.
      normal = V3(n.normalized());
      point = V3(r.m_hitPointLocal);
      hit = true;
      return r.m_hitFraction;
    }
  } cb;
  cb.sys = this;
  cb.self = self;
  cb.mask = mask;
  // Only the sign of the dot product with this matters, so it stays unnormalised. Moving along x
  // over a floor with normal y gives 0, which lets a mover slide on what it rests on.
  cb.motion = to.getOrigin() - from.getOrigin();
  world_->convexSweepTest(shape, from, to, cb, 0);
  if (!cb.hit) return false;
  // The outputs are written only on a hit; after a miss the caller's values are unchanged.
  normal = cb.normal;
  point = cb.point;
  fraction = cb.m_closestHitFraction;
  return true;
}

bool Physics3DSystem::Penetration(const Collider* a, Vector3 positionA, Quaternion rotationA, const Collider* b,
                        Vector3 positionB, Quaternion rotationB, Vector3& direction, float& distance) {
  direction = Vector3(0.0f);
  distance = 0;
  if (!a || !b || a == b || !a->shape_ || !b->shape_) return false;
  Sync();
  Physics3DSystem& sys = *this;
  btCollisionObject oa, ob;
  // The temporary objects borrow the colliders' shapes, so poses can be tried without moving
  // anything in the world.
  oa.setCollisionShape(a->shape_);
  ob.setCollisionShape(b->shape_);
  // A rotation that is not of unit length would also distort the centre offset it is applied to.
  oa.setWorldTransform(sys.ShapeTransformAt(a, positionA, glm::normalize(rotationA)));
  ob.setWorldTransform(sys.ShapeTransformAt(b, positionB, glm::normalize(rotationB)));
  struct Cb final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* a;
    float depth = 0;
    btVector3 dir{0, 0, 0};
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      float d = cp.getDistance();
      // Keeps the deepest point. Depth starts at 0, so gaps and bare touching do not count:
      // distances of 0.02, -0.1 and -0.3 leave -0.3, returned as 0.3.
      if (d < depth) {
        depth = d;
        // The normal points from body 1 towards body 0: out of b for a when a is body 0.
        dir = w0->getCollisionObject() == a ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
      }
      return 0;
    }
  } cb;
  cb.a = &oa;
  sys.world().contactPairTest(&oa, &ob, cb);
  if (!(cb.depth < 0)) return false;
  direction = V3(cb.dir.normalized());
  distance = -cb.depth;
  return true;
}

// --- the API --------------------------------------------------------------------------------------

namespace Physics {
namespace {
// Get makes the world on first use, so even reading a setting can create it.
Physics3DSystem& Sys() { return Physics3DSystem::Get(); }
}  // namespace

Vector3 gravity() { return Sys().gravity(); }
void set_gravity(Vector3 g) { Sys().set_gravity(g); }
bool queriesHitTriggers() { return Sys().hitTriggers; }
void set_queriesHitTriggers(bool hit) { Sys().hitTriggers = hit; }

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) { Sys().SetLayersCollide(layer1, layer2, !ignore); }

void IgnoreLayerCollision(std::string_view layer1, std::string_view layer2, bool ignore) {
  // Both names are looked up before anything changes. Each unknown one is logged, and the matrix
  // is touched only if both exist.
  int a = LayerMask::NameToLayer(layer1), b = LayerMask::NameToLayer(layer2);
  for (auto [n, l] : {std::pair{layer1, a}, std::pair{layer2, b}})
    if (l < 0) log::Error("IgnoreLayerCollision: no layer named \"" + std::string(n) + "\"");
  if (a >= 0 && b >= 0) Sys().SetLayersCollide(a, b, !ignore);
}
bool GetIgnoreLayerCollision(int layer1, int layer2) { return !Sys().LayersCollide(layer1, layer2); }
// A layer outside 0 to 31 yields all bits set, which reads as -1 here.
int GetLayerCollisionMask(int layer) { return static_cast<int>(Sys().LayerMask(layer)); }

void SyncTransforms() { Sys().Sync(); }

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction q) {
  std::vector<RaycastHit> out;
  Sys().Raycast(origin, direction, maxDistance, layerMask, q, false, out);
  hit = out.empty() ? RaycastHit{} : out.front();
  return !out.empty();
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  std::vector<RaycastHit> out;
  Sys().Raycast(ray.origin, ray.direction, maxDistance, layerMask, q, true, out);
  return out;
}

int RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance, int layerMask,
                    QueryTriggerInteraction q) {
  // Old results are dropped but the vector's capacity is kept, so a reused vector allocates only
  // when it has to grow.
  results.clear();
  Sys().Raycast(ray.origin, ray.direction, maxDistance, layerMask, q, true, results);
  return static_cast<int>(results.size());
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                QueryTriggerInteraction q) {
  return Sys().SphereCast(origin, radius, direction, maxDistance, layerMask, q, hit);
}

std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
  std::vector<Collider*> out;
  // Rejects negative and NaN radii. Zero is allowed and is raised to a tiny sphere, which acts as
  // a point test.
  if (!(radius >= 0)) return out;
  btSphereShape sphere(std::max(radius, 1e-5f));
  Sys().Overlap(&sphere, Pose(center, Quaternion(1, 0, 0, 0)), layerMask, q, out);
  return out;
}

std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                  QueryTriggerInteraction q) {
  std::vector<Collider*> out;
  // Negative extents count by their size, and a flat box gets a minimal thickness.
  Vector3 h = glm::max(glm::abs(halfExtents), Vector3(1e-5f));
  btBoxShape box(BT(h));
  // The margin must stay well inside the thinnest side. Half extents of (1, 1, 0.01) give 0.002,
  // and any box of at least 0.04 on each axis gives 0.008.
  box.setMargin(std::min({h.x, h.y, h.z, 0.04f}) * 0.2f);
  Sys().Overlap(&box, Pose(center, glm::normalize(orientation)), layerMask, q, out);
  return out;
}

bool CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
  // Runs the full overlap and does not stop at the first collider found.
  return !OverlapSphere(center, radius, layerMask, q).empty();
}

bool ComputePenetration(const Collider* a, Vector3 positionA, Quaternion rotationA, const Collider* b,
                        Vector3 positionB, Quaternion rotationB, Vector3& direction, float& distance) {
  return Sys().Penetration(a, positionA, rotationA, b, positionB, rotationB, direction, distance);
}
}  // namespace Physics

}  // namespace engine
