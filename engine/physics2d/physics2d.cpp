/*
 * Gives game code free functions over the one Physics2DSystem, which does the real work. The
 * overlap and ray queries come down to an overload taking a ContactFilter2D, which empties the
 * caller's list, gets a synced system from Ready and lets it fill the list. The All forms wrap
 * that with a layer mask, and the single-result forms take the front entry. Gravity and layer
 * matrix calls go straight to the system without a sync.
 */
#include "engine/physics2d/physics2d.h"

#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/physics2d/detail/system.h"

namespace engine {
namespace {
using phys2d::B2;
using phys2d::V2;

ContactFilter2D MaskFilter(int layerMask) {
  ContactFilter2D f = ContactFilter2D::NoFilter();
  f.SetLayerMask(layerMask);
  return f;
}

// Synced system, for every query.
Physics2DSystem& Ready() {
  Physics2DSystem& s = Physics2DSystem::Get();
  s.Sync();
  return s;
}

// Results come in creation order, so this picks the earliest created collider.
Collider2D* First(const std::vector<Collider2D*>& v) { return v.empty() ? nullptr : v.front(); }

b2PolygonShape BoxShape(Vector2 center, Vector2 size, float angle) {
  b2PolygonShape box;
  // Half extents, with the sign dropped and a small floor so a zero size still makes a valid box:
  // (2, -4) gives (1, 2), and (0, 2) gives (0.00001, 1).
  Vector2 h = glm::max(glm::abs(size) * 0.5f, Vector2(1e-5f));
  box.SetAsBox(h.x, h.y, B2(center), angle * Mathf::Deg2Rad);
  // Box2D gives polygons a thin skin by default; without it the box doesn't reach shapes that are
  // merely close.
  box.m_radius = 0.0f;
  return box;
}
}  // namespace

Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

namespace Physics2D {

Vector2 gravity() { return V2(Physics2DSystem::Get().world().GetGravity()); }
void set_gravity(Vector2 g) { Physics2DSystem::Get().world().SetGravity(B2(g)); }

// The system stores which layers do collide, so the flag is inverted here and again when read.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  Physics2DSystem::Get().SetLayersCollide(layer1, layer2, !ignore);
}
bool GetIgnoreLayerCollision(int layer1, int layer2) { return !Physics2DSystem::Get().LayersCollide(layer1, layer2); }

void SyncTransforms() { Physics2DSystem::Get().Sync(); }

int OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
  results.clear();
  Ready().OverlapPoint(point, filter, results);
  return static_cast<int>(results.size());
}
std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask) {
  std::vector<Collider2D*> out;
  OverlapPoint(point, MaskFilter(layerMask), out);
  return out;
}
Collider2D* OverlapPoint(Vector2 point, int layerMask) { return First(OverlapPointAll(point, layerMask)); }

int OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
  results.clear();
  // Written as a negation so that NaN, as well as zero and negative radii, becomes a point query.
  if (!(radius > 0)) return OverlapPoint(center, filter, results);
  b2CircleShape circle;
  circle.m_p = B2(center);
  circle.m_radius = radius;
  Ready().OverlapShape(circle, filter, results);
  return static_cast<int>(results.size());
}
std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask) {
  std::vector<Collider2D*> out;
  OverlapCircle(center, radius, MaskFilter(layerMask), out);
  return out;
}
Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask) {
  return First(OverlapCircleAll(center, radius, layerMask));
}

int OverlapBox(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
               std::vector<Collider2D*>& results) {
  results.clear();
  Ready().OverlapShape(BoxShape(center, size, angle), filter, results);
  return static_cast<int>(results.size());
}
std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask) {
  std::vector<Collider2D*> out;
  OverlapBox(center, size, angle, MaskFilter(layerMask), out);
  return out;
}
Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) {
  return First(OverlapBoxAll(center, size, angle, layerMask));
}

int OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
  results.clear();
  // The list is already empty by now, so a null collider gives 0 with no stale results and no
  // sync.
  if (!collider) return 0;
  Ready().OverlapCollider(collider, filter, results);
  return static_cast<int>(results.size());
}

int Raycast(Vector2 origin, Vector2 direction, const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
            float distance) {
  results.clear();
  Ready().Raycast(origin, direction, distance, filter, results);
  return static_cast<int>(results.size());
}
std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> out;
  Raycast(origin, direction, MaskFilter(layerMask), out, distance);
  return out;
}
RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  auto all = RaycastAll(origin, direction, distance, layerMask);
  // The list is sorted by distance, so its front is the nearest hit; no hit gives a default value
  // that tests false.
  return all.empty() ? RaycastHit2D{} : all.front();
}

bool IsTouching(const Collider2D* a, const Collider2D* b) { return Ready().Overlaps(a, b); }

bool IsTouchingLayers(const Collider2D* collider, int layerMask) {
  // The null test comes first and short-circuits, so no sync runs for a missing collider.
  return collider && Ready().TouchingLayers(collider, layerMask);
}

}  // namespace Physics2D
}  // namespace engine
