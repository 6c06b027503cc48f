/*
 * Turns collider settings into the convex polygons, circles and edges that the physics system
 * works with. Setters store their value first and then tell the system, but only while sys_ is
 * set; before that the value just waits in the fields. Awake may replace a default size with that
 * of the drawn sprite, and OnEnable then hands the collider to the system. Each kind supplies its
 * geometry through LocalPieces, which bounds() also reads to build a world box without asking the
 * physics world.
 */
#include "engine/physics2d/collider2d.h"

#include <algorithm>
#include <optional>

#include "engine/core/gameobject.h"
#include "engine/physics2d/detail/system.h"
#ifdef COOKING_PHYSICS2D_WITH_RENDER
#include "engine/render/sprite_renderer.h"
#endif

namespace engine {
namespace {
using phys2d::Piece;

// Local bounds of the sprite the object draws: the size a collider added at run time takes.
std::optional<Bounds> DrawnLocalBounds(const GameObject* go) {
#ifdef COOKING_PHYSICS2D_WITH_RENDER
  auto* sr = go ? go->GetComponent<SpriteRenderer>() : nullptr;
  if (!sr || !sr->sprite()) return std::nullopt;
  Bounds b = sr->sprite()->bounds();
  // Mirroring happens about the object's origin, so only the centre changes sign: a centre x of
  // 0.3 becomes -0.3 while the extents stay the same.
  if (sr->flipX) b.center.x = -b.center.x;
  if (sr->flipY) b.center.y = -b.center.y;
  return b;
#else
  (void)go;
  return std::nullopt;
#endif
}
}  // namespace

GameObject* Collision2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision2D::transform() const { return collider ? collider->transform() : nullptr; }

bool ContactFilter2D::Passes(const Collider2D* c) const {
  if (!useTriggers && c->isTrigger()) return false;
  if (useLayerMask) {
    int layer = c->gameObject() ? c->gameObject()->layer() : 0;
    // The range test must come first, since shifting a 32-bit value by a negative count or by 32
    // and more is undefined.
    if (layer < 0 || layer > 31 || !((static_cast<uint32_t>(layerMask) >> layer) & 1u)) return false;
  }
  return true;
}

Collider2D::~Collider2D() {
  if (sys_) sys_->Disable(this, false);
}

void Collider2D::set_offset(Vector2 o) {
  offset_ = o;
  offsetSet_ = true;
  ShapeChanged();
}

void Collider2D::set_isTrigger(bool t) {
  if (isTrigger_ == t) return;
  isTrigger_ = t;
  if (sys_) sys_->SetSensor(this);
}

void Collider2D::set_sharedMaterial(std::shared_ptr<PhysicsMaterial2D> m) {
  material_ = std::move(m);
  friction_ = material_ ? material_->friction : 0.4f;
  bounciness_ = material_ ? material_->bounciness : 0.0f;
  ShapeChanged();
}

float Collider2D::friction() const { return friction_; }
float Collider2D::bounciness() const { return bounciness_; }

Rigidbody2D* Collider2D::attachedRigidbody() const { return rb_; }

Bounds Collider2D::bounds() const {
  if (!isActiveAndEnabled()) return {};
  std::vector<Piece> pieces;
  LocalPieces(pieces);
  phys2d::Affine2 w = phys2d::World2D(transform());
  // Starts inverted so that the first point sets both corners. With no pieces lo stays above hi,
  // which the test after the loop detects.
  Vector2 lo(Mathf::Infinity), hi(-Mathf::Infinity);
  auto add = [&](Vector2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  };
  for (const Piece& p : pieces) {
    if (p.type == Piece::Circle) {
      Vector2 c = w.Apply(p.center);
      float r = p.radius * w.MaxScale();
      add(c - Vector2(r));
      add(c + Vector2(r));
    } else {
      // Corners are transformed one by one, so a unit square turned by 45 degrees gives a box
      // about 1.41 wide.
      for (Vector2 v : p.points) add(w.Apply(v));
    }
  }
  float z = transform()->position().z;
  // Reached when there are no pieces, as for an edge collider with fewer than two points. The
  // negated comparison also catches NaN.
  if (!(lo.x <= hi.x)) return Bounds(Vector3(w.t, z), Vector3(0.0f));
  Bounds b;
  b.SetMinMax(Vector3(lo, z), Vector3(hi, z));
  return b;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  if (!sys_) return false;
  sys_->Sync();
  return sys_->ContainsPoint(this, point);
}

bool Collider2D::IsTouching(const Collider2D* other) const { return Physics2D::IsTouching(this, other); }
bool Collider2D::IsTouchingLayers(int layerMask) const { return Physics2D::IsTouchingLayers(this, layerMask); }
int Collider2D::OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const {
  return Physics2D::OverlapCollider(this, filter, results);
}

void Collider2D::Awake() {
  // An explicit size turns off the whole fit, offset included. An explicit offset alone survives
  // while the size is still fitted.
  if (sizeSet_) return;
  if (auto b = DrawnLocalBounds(gameObject())) {
    FitTo(*b);
    if (!offsetSet_) offset_ = Vector2(b->center);
  }
}

void Collider2D::OnEnable() { Physics2DSystem::Get().Enable(this); }

void Collider2D::OnDisable() {
  if (sys_) sys_->Disable(this, true);
}

void Collider2D::OnTransformParentChanged() {
  if (sys_) sys_->Reattach(this);
}

void Collider2D::ShapeChanged() {
  if (sys_) sys_->Rebuild(this);
}

// --- kinds ----------------------------------------------------------------------------------

void BoxCollider2D::set_size(Vector2 s) {
  size_ = s;
  sizeSet_ = true;
  ShapeChanged();
}

void BoxCollider2D::LocalPieces(std::vector<Piece>& out) const {
  // The absolute value keeps the corners counter-clockwise for negative sizes: (-2, 1) gives half
  // extents (1, 0.5), the same box as (2, 1).
  Vector2 h = glm::abs(size_) * 0.5f, o = offset();
  out.push_back({Piece::Polygon, {o + Vector2(-h.x, -h.y), o + Vector2(h.x, -h.y), o + h, o + Vector2(-h.x, h.y)},
                 {0, 0}, 0});
}

void BoxCollider2D::FitTo(const Bounds& b) { size_ = Vector2(b.size()); }

void CircleCollider2D::set_radius(float r) {
  radius_ = r;
  sizeSet_ = true;
  ShapeChanged();
}

void CircleCollider2D::LocalPieces(std::vector<Piece>& out) const {
  out.push_back({Piece::Circle, {}, offset(), std::fabs(radius_)});
}

// The longer half side wins: extents of (1, 0.5) give radius 1.
void CircleCollider2D::FitTo(const Bounds& b) { radius_ = std::max(b.extents.x, b.extents.y); }

void PolygonCollider2D::set_points(std::vector<Vector2> p) {
  points_ = std::move(p);
  sizeSet_ = true;
  ShapeChanged();
}

void PolygonCollider2D::LocalPieces(std::vector<Piece>& out) const { phys2d::ConvexPieces(points_, offset(), out); }

// The corners are centred on zero because LocalPieces passes the offset separately; adding
// b.center here would count it twice.
void PolygonCollider2D::FitTo(const Bounds& b) {
  Vector2 e(b.extents);
  points_ = {{-e.x, -e.y}, {e.x, -e.y}, {e.x, e.y}, {-e.x, e.y}};
}

void EdgeCollider2D::set_points(std::vector<Vector2> p) {
  points_ = std::move(p);
  sizeSet_ = true;
  ShapeChanged();
}

void EdgeCollider2D::LocalPieces(std::vector<Piece>& out) const {
  Vector2 o = offset();
  // Writing i + 1 < size() avoids the unsigned wrap of size() - 1 on an empty list. Three points
  // give two segments, and the last is not joined to the first.
  for (size_t i = 0; i + 1 < points_.size(); ++i) out.push_back({Piece::Edge, {points_[i] + o, points_[i + 1] + o}, {0, 0}, 0});
}

}  // namespace engine
