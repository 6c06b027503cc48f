/*
 * Mirrors the engine's 2D colliders, bodies and joints in a Box2D world and turns its contacts
 * into Enter, Stay and Exit messages. Moved transforms are merely marked by a hook; Sync later
 * carries them into the world. FixedStep syncs, steps the world, writes the poses back and then
 * compares the touching pairs with those of the step before, leaving events in queue_ for
 * FixedDispatch to deliver. The query functions read the world as it stands, without syncing it
 * themselves, and use a running mark to report a collider of several fixtures once.
 */
#include "engine/physics2d/detail/system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/hook_count.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
using phys2d::Affine2;
using phys2d::B2;
using phys2d::Piece;
using phys2d::Pose2;
using phys2d::V2;

// Solver passes per step: more of them make stacks and joints stiffer but cost time.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Rays of unbounded length stop here (far beyond any scene).
constexpr float kLongestRay = 1e5f;

// BuildFixtures stores the collider in the fixture's user data. The result is null for a fixture
// without one, so callers check it.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Lets a lambda serve as Box2D's query callback. Its result steers the walk: true goes on to the
// next fixture, false ends the query.
template <class F>
struct QueryFn final : b2QueryCallback {
  explicit QueryFn(F fn) : f(std::move(fn)) {}
  F f;
  bool ReportFixture(b2Fixture* x) override { return f(x); }
};
// The same for ray casts, where the returned number steers the ray: -1 ignores the fixture, 0 ends
// the cast, a fraction shortens the ray to that point and 1 leaves its length as it is.
template <class F>
struct RayFnT final : b2RayCastCallback {
  explicit RayFnT(F fn) : f(std::move(fn)) {}
  F f;
  float ReportFixture(b2Fixture* x, const b2Vec2& p, const b2Vec2& n, float t) override { return f(x, p, n, t); }
};
template <class F>
RayFnT<F> RayFn(F f) {
  return RayFnT<F>(std::move(f));
}

template <class F>
void QueryAABB(const b2World& w, const b2AABB& box, F&& f) {
  QueryFn<std::decay_t<F>> cb(std::forward<F>(f));
  w.QueryAABB(&cb, box);
}

// Box2D's tree reports fixtures in an order that shifts as things move; sorting by creation gives
// callers a repeatable one.
bool SortByCreation(const Collider2D* a, const Collider2D* b) { return a->creationOrder() < b->creationOrder(); }

// A turn about z by the angle whose cosine and sine Box2D keeps: no trigonometry.
Quaternion TurnAboutZ(const b2Rot& r) {
  // Half-angle formulas: w is the cosine of half the angle and z is s / (2w). A quarter turn has c
  // = 0 and s = 1, so w and z are both 0.707. Near a half turn w goes to 0 and the division would
  // lose precision, so below c = -0.5 z is found first and w derived from it; c = -1 gives z = 1
  // and w = 0.
  if (r.c > -0.5f) {
    float w = std::sqrt(0.5f * (1.0f + r.c));
    return {w, 0.0f, 0.0f, r.s / (2.0f * w)};
  }
  float z = std::copysign(std::sqrt(0.5f * (1.0f - r.c)), r.s);
  return {r.s / (2.0f * z), 0.0f, 0.0f, z};
}

// Behaviours with a 2D physics handler of their own (not the physics components themselves, nor
// renderers and the like that would only be handed empty calls).
bool Hears2D(Behaviour* b) { return !dynamic_cast<Collider2D*>(b) && !dynamic_cast<Joint2D*>(b); }
}  // namespace

Physics2DSystem::Physics2DSystem() : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {
  world_->SetContactFilter(this);
  world_->SetDestructionListener(this);
  // One 32-bit row per layer with every bit set: at the start all layers collide with one another.
  std::fill(std::begin(matrix_), std::end(matrix_), ~0u);
  detail::SetTransformHook(detail::kWatchPhysics2D, &Physics2DSystem::TransformMoved);
  layerVersion_ = LayerVersion();
}

Physics2DSystem::~Physics2DSystem() {
  // Scenes go before systems, so normally nothing is left; whatever is must not point here.
  for (Collider2D* c : colliders_) {
    // The components may outlive the system. Without their pointers and indices they count as
    // unregistered, and their later calls do not reach the freed world.
    c->sys_ = nullptr;
    c->index_ = -1;
    c->fixtures_.clear();
    c->body_ = c->holder_ = nullptr;
    c->rb_ = nullptr;
    c->pairs_ = {};
    c->dirty_ = -1;
  }
  for (Rigidbody2D* rb : bodies_) {
    // With sys_ null the destructor of Rigidbody2D returns at once instead of destroying a body
    // that went with the world.
    rb->sys_ = nullptr;
    rb->index_ = -1;
    rb->dirty_ = -1;
    rb->body_ = nullptr;
    rb->colliders_.clear();
  }
  for (Joint2D* j : joints_) {
    j->joint_ = nullptr;
    j->sys_ = nullptr;
  }
  world_->SetContactListener(nullptr);
  world_->SetContactFilter(nullptr);
  world_->SetDestructionListener(nullptr);
  world_.reset();
}

Physics2DSystem& Physics2DSystem::Get() {
  return Runtime::Get().GetOrAddSystem<Physics2DSystem>(SystemOrder::Physics2D);
}

b2Body* Physics2DSystem::Ground() {
  // Made on first use: a default body definition is a static body at the origin. It is not in
  // bodies_, so syncing and writing back pass it by.
  if (!ground_) {
    b2BodyDef def;
    ground_ = world_->CreateBody(&def);
  }
  return ground_;
}

// --- layers ---------------------------------------------------------------------------------

bool Physics2DSystem::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (matrix_[a] >> b) & 1u;
}

void Physics2DSystem::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    log::Error("IgnoreLayerCollision: layers must be 0 to 31 (got " + std::to_string(a) + ", " + std::to_string(b) +
               ")");
    return;
  }
  if (LayersCollide(a, b) == collide) return;
  // The matrix is kept symmetric because LayersCollide reads just the row of its first argument.
  // Parting layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
  auto set = [&](int x, int y) { matrix_[x] = collide ? (matrix_[x] | (1u << y)) : (matrix_[x] & ~(1u << y)); };
  set(a, b);
  set(b, a);
  // Box2D asks the filter when a contact is made and keeps the answer. Refilter makes it ask
  // again, for contacts that exist and for overlaps refused earlier.
  RefilterAll();
}

void Physics2DSystem::RefilterAll() {
  for (Collider2D* c : colliders_)
    for (b2Fixture* f : c->fixtures_) f->Refilter();
}

// Replaces Box2D's own category and mask test. It goes by the cached layer_, so a new layer on the
// object counts once Sync or SyncLayers has copied it and refiltered the fixtures.
bool Physics2DSystem::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  const Collider2D* a = ColliderOf(fa);
  const Collider2D* b = ColliderOf(fb);
  return a && b && a != b && LayersCollide(a->layer_, b->layer_);
}

// --- colliders ------------------------------------------------------------------------------

Rigidbody2D* Physics2DSystem::NearestBody(const Collider2D* c) {
  // The search starts at the collider's own object and goes up, so a body there wins over one on a
  // parent. Whether the body found is enabled is not looked at.
  for (GameObject* g = c->gameObject(); g;) {
    if (auto* rb = g->GetComponent<Rigidbody2D>()) return rb;
    Transform* p = g->transform()->parent();
    g = p ? p->gameObject() : nullptr;
  }
  return nullptr;
}

void Physics2DSystem::Enable(Collider2D* c) {
  if (c->index_ >= 0 || !c->gameObject()) return;
  static uint32_t nextId = 1;
  // The id is given once and kept when the collider is turned off and on again. 0 means none yet,
  // and 32 bits let two ids fit into one pair key.
  if (c->id_ == 0) c->id_ = nextId++;
  c->sys_ = this;
  c->index_ = static_cast<int>(colliders_.size());
  colliders_.push_back(c);
  c->layer_ = c->gameObject()->layer();
  // Room for two contacts per collider, so contacts starting in later frames find it ready.
  if (pairs_.capacity() < 2 * colliders_.size()) {
    // Reserving three per collider when two are required keeps this from happening at each new
    // collider: 10 colliders get room for 30, which is enough up to the 15th.
    size_t room = 3 * colliders_.size();
    pairs_.reserve(room);
    memo_.reserve(room);
    memoNext_.reserve(room);
    begun_.reserve(room);
  }
  c->transform()->Watch(detail::kWatchPhysics2D);
  // The mark makes the next Sync read this transform, which arms the hook for its later moves.
  Mark(c);
  Attach(c);
}

void Physics2DSystem::Attach(Collider2D* c) {
  Rigidbody2D* rb = NearestBody(c);
  // A collider enabled before its body has woken creates that body here, so the order in which
  // components wake does not matter.
  b2Body* body = rb ? rb->EnsureBody() : nullptr;
  if (body) {
    c->rb_ = rb;
    c->body_ = body;
    rb->colliders_.push_back(c);
  } else {
    // Without a body above it the collider gets a static body of its own. The pose is recorded so
    // that SyncCollider can tell later moves.
    Transform* t = c->transform();
    c->holderPos_ = t->position();
    c->holderRot_ = t->rotation();
    Pose2 pose = phys2d::PoseOf(c->holderPos_, c->holderRot_);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = B2(pose.p);
    def.angle = pose.angle;
    c->holder_ = world_->CreateBody(&def);
    c->body_ = c->holder_;
  }
  BuildFixtures(c);
}

void Physics2DSystem::Detach(Collider2D* c) {
  // The fixtures go first, while body_ still points to their owner. Pairs are left alone here:
  // Disable ends them, while Reattach keeps them.
  DestroyFixtures(c);
  if (Rigidbody2D* rb = c->rb_) {
    std::erase(rb->colliders_, c);
    // Destroying a fixture makes Box2D recompute the mass from what remains, so the fixed mass has
    // to be set again.
    rb->ApplyMass();
  }
  if (c->holder_) world_->DestroyBody(c->holder_);
  c->rb_ = nullptr;
  c->holder_ = nullptr;
  c->body_ = nullptr;
}

void Physics2DSystem::Disable(Collider2D* c, bool deliver) {
  if (c->index_ < 0) return;
  // The Exit events are collected while the collider is still attached, since RelativeVelocity
  // reads its body. They go out at the very end, when the lists are consistent again, because
  // handlers may turn off further colliders.
  std::vector<Event> exits;
  // Removing a pair takes it off this collider's list, so the head moves on until it is -1.
  while (c->pairs_.head >= 0) {
    int i = c->pairs_.head;
    const Pair& p = pairs_[static_cast<size_t>(i)];
    if (deliver) {
      exits.push_back({Phase::Exit, p.trigger, Ref<Collider2D>(p.ra), Ref<Collider2D>(p.rb), p.key, -1, p.ra->creationOrder(), p.rb->creationOrder(),
                       RelativeVelocity(p.ra, p.rb), {}});
    }
    pairs_.Remove(i);
  }
  Detach(c);
  Unmark(c);
  // The last collider fills the gap, which avoids shifting the array. If c is itself the last, it
  // is written over itself, so its index may be reset to -1 only after these lines.
  Collider2D* last = colliders_.back();
  colliders_[static_cast<size_t>(c->index_)] = last;
  last->index_ = c->index_;
  colliders_.pop_back();
  c->index_ = -1;
  c->sys_ = nullptr;
  std::stable_sort(exits.begin(), exits.end(), [](const Event& x, const Event& y) {
    return x.orderA != y.orderA ? x.orderA < y.orderA : x.orderB < y.orderB;
  });
  for (const Event& e : exits) Deliver(e);
}

int Physics2DSystem::AddPair(Collider2D* a, Collider2D* b, uint64_t key, bool trigger) {
  int i = pairs_.Add(a, b, key);
  Pair& p = pairs_[static_cast<size_t>(i)];
  // Stamped as seen in the current step, or the sweep in UpdatePairs would take the new pair for
  // one that has ended.
  p.stamp = stamp_;
  p.trigger = trigger;
  return i;
}

bool Physics2DSystem::PairLive(const Event& e) const {
  // A slot may have been given to another pair since the event was queued, so being live is not
  // enough: the key must match. The trigger flag must match too, as a pair that changed kind has
  // already had its Exit.
  if (e.pair < 0) return false;
  const Pair& p = pairs_[static_cast<size_t>(e.pair)];
  return p.live && p.key == e.key && p.trigger == e.trigger;
}

void Physics2DSystem::Reattach(Collider2D* c) {
  if (c->index_ < 0) return;
  if (!c->isActiveAndEnabled()) {
    // Leaving with its object: only the shapes go now, OnDisable does the rest.
    Detach(c);
    return;
  }
  // Still on the right body, so nothing is rebuilt. Otherwise the collider moves, but its
  // registration and pairs stay: if it still touches the same partner after the next step, that
  // partner gets Stay and not Exit and Enter.
  if (c->body_ && NearestBody(c) == c->rb_) return;
  Detach(c);
  Attach(c);
}

void Physics2DSystem::Rebuild(Collider2D* c) {
  if (c->index_ < 0 || !c->body_) return;
  DestroyFixtures(c);
  BuildFixtures(c);
}

void Physics2DSystem::SetSensor(Collider2D* c) {
  for (b2Fixture* f : c->fixtures_) f->SetSensor(c->isTrigger_);
  // The recheck flag makes TouchKnown refuse these pairs, so Touch sees the changed trigger state
  // and queues an Exit of the old kind and an Enter of the new one.
  for (int i = PairPool::First(c); i >= 0; i = pairs_.Next(i, c)) pairs_[static_cast<size_t>(i)].recheck = true;
}

// Maps the collider's local points into its body's frame. Box2D bodies have a position and an
// angle but no scale, so scale, and any offset from the body's object, must be worked into the
// shapes.
Affine2 Physics2DSystem::ShapeMatrix(const Collider2D* c) const {
  const Transform* t = c->transform();
  const Transform* src = c->rb_ ? c->rb_->transform() : t;
  if (src == t && !t->parent()) {
    // The usual case, a root object turned about z only: the shape is just scaled.
    Quaternion q = t->localRotation();
    // Position and turn cancel out against the body's own pose. A root at (5, 2) turned by 30
    // degrees with scale (2, 1) leaves just the scale (2, 1).
    if (q.x == 0 && q.y == 0) {
      Vector3 s = t->localScale();
      return {{s.x, 0}, {0, s.y}, {0, 0}};
    }
  }
  return phys2d::Compose(phys2d::InversePose(src->position(), src->rotation()), phys2d::World2D(t));
}

void Physics2DSystem::BuildFixtures(Collider2D* c) {
  if (!c->body_) return;
  Affine2 m = ShapeMatrix(c);
  // The matrix the shapes are built with is kept; SyncCollider compares it with the current one to
  // decide whether they must be built again.
  c->shapeKey_[0] = m.c0.x;
  c->shapeKey_[1] = m.c0.y;
  c->shapeKey_[2] = m.c1.x;
  c->shapeKey_[3] = m.c1.y;
  c->shapeKey_[4] = m.t.x;
  c->shapeKey_[5] = m.t.y;
  pieces_.clear();
  c->LocalPieces(pieces_);
  b2FixtureDef def;
  // An equal density makes the pieces count by area; ApplyMass then scales the sum to the mass set
  // on the body.
  def.density = 1.0f;
  def.friction = c->friction_;
  def.restitution = c->bounciness_;
  def.isSensor = c->isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(c);
  for (const Piece& piece : pieces_) {
    b2PolygonShape poly;
    b2CircleShape circle;
    b2EdgeShape edge;
    switch (piece.type) {
      case Piece::Polygon: {
        Vector2 pts[b2_maxPolygonVertices];
        int n = std::min<int>(static_cast<int>(piece.points.size()), b2_maxPolygonVertices);
        for (int i = 0; i < n; ++i) pts[i] = m.Apply(piece.points[static_cast<size_t>(i)]);
        // The continue statements in this switch go on with the next piece, so an unusable shape
        // is left out and the others still get their fixtures. A break leads on to CreateFixture.
        if (!phys2d::MakePolygon(pts, n, poly)) continue;
        def.shape = &poly;
        break;
      }
      case Piece::Circle: {
        // A Box2D circle cannot become an ellipse, so one factor applies in both directions.
        float r = piece.radius * m.MaxScale();
        // Zero, negative, NaN and infinite radii are left out.
        if (!(r > 0.0f) || !std::isfinite(r)) continue;
        circle.m_p = B2(m.Apply(piece.center));
        circle.m_radius = r;
        def.shape = &circle;
        break;
      }
      case Piece::Edge: {
        Vector2 a = m.Apply(piece.points[0]), b = m.Apply(piece.points[1]);
        // Ends closer than Box2D's own tolerance make no usable edge. The negated test also drops
        // NaN coordinates.
        if (!(glm::distance(a, b) >= b2_linearSlop)) continue;
        edge.SetTwoSided(B2(a), B2(b));
        def.shape = &edge;
        break;
      }
    }
    // Box2D copies the shape, so the locals it points to may end with this pass of the loop.
    c->fixtures_.push_back(c->body_->CreateFixture(&def));
  }
  // Adding fixtures with a density changes the body's mass, so it is set again once all pieces are
  // in.
  if (c->rb_) c->rb_->ApplyMass();
}

void Physics2DSystem::DestroyFixtures(Collider2D* c) {
  if (c->body_)
    for (b2Fixture* f : c->fixtures_) c->body_->DestroyFixture(f);
  c->fixtures_.clear();
}

void Physics2DSystem::SayGoodbye(b2Fixture* fixture) {
  // Box2D calls this for fixtures that go down with their body, not for DestroyFixture, so the
  // loop in DestroyFixtures does not have its list changed under it.
  if (Collider2D* c = ColliderOf(fixture)) std::erase(c->fixtures_, fixture);
}

void Physics2DSystem::SayGoodbye(b2Joint* joint) {
  auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
  if (!j) return;
  // Box2D destroys a joint along with either of its bodies. Clearing joint_ keeps the component
  // from using the dead joint and lets Rigidbody2D::Awake see that it needs rebuilding.
  j->joint_ = nullptr;
  Unregister(j);
  j->sys_ = nullptr;
}

// --- bodies ---------------------------------------------------------------------------------

void Physics2DSystem::Register(Rigidbody2D* rb) {
  rb->sys_ = this;
  rb->index_ = static_cast<int>(bodies_.size());
  bodies_.push_back(rb);
  // KinematicPairs walks this shorter list instead of all bodies.
  if (rb->type_ == RigidbodyType2D::Kinematic) kinematic_.push_back(rb);
  rb->transform()->Watch(detail::kWatchPhysics2D);
  Mark(rb);
}

void Physics2DSystem::Unregister(Rigidbody2D* rb) {
  if (rb->index_ < 0) return;
  Unmark(rb);
  Rigidbody2D* last = bodies_.back();
  bodies_[static_cast<size_t>(rb->index_)] = last;
  last->index_ = rb->index_;
  bodies_.pop_back();
  rb->index_ = -1;
  if (!kinematic_.empty()) std::erase(kinematic_, rb);
}

void Physics2DSystem::TypeChanged(Rigidbody2D* rb) {
  if (rb->index_ < 0) return;
  // Erased first, so the body is in the list once at most.
  std::erase(kinematic_, rb);
  if (rb->type_ == RigidbodyType2D::Kinematic) kinematic_.push_back(rb);
}

// --- what moved -------------------------------------------------------------------------------

void Physics2DSystem::TransformMoved(Transform* t) {
  // The hook hands over a transform, so the components mirrored in a world are looked up on its
  // object. They are marked here and their poses read in Sync, which makes many moves between two
  // syncs cost one update.
  GameObject* go = t->gameObject();
  bool mirrored = false;
  if (go) {
    for (const auto& comp : go->components()) {
      Component* x = comp.get();
      if (auto* rb = ComponentCast<Rigidbody2D>(x)) {
        if (rb->sys_ && rb->index_ >= 0) {
          rb->sys_->Mark(rb);
          mirrored = true;
        }
      } else if (auto* c = ComponentCast<Collider2D>(x)) {
        if (c->sys_ && c->index_ >= 0) {
          c->sys_->Mark(c);
          mirrored = true;
        }
      }
    }
  }
  // Nothing here is in a world any more: stop hearing about it.
  if (!mirrored) t->Unwatch(detail::kWatchPhysics2D);
}

void Physics2DSystem::Mark(Rigidbody2D* rb) { dirtyBodies_.Mark(rb); }
void Physics2DSystem::Mark(Collider2D* c) { dirtyColliders_.Mark(c); }
// A component must be unmarked before it goes away, as Unregister and Disable do, or Drain would
// visit it afterwards.
void Physics2DSystem::Unmark(Rigidbody2D* rb) { dirtyBodies_.Unmark(rb); }
void Physics2DSystem::Unmark(Collider2D* c) { dirtyColliders_.Unmark(c); }

void Physics2DSystem::RequestMove(Rigidbody2D* rb) {
  for (auto& m : moves_)
    if (m.rb.get() == rb) return;
  // One entry per body is enough, since the target itself sits in the body. The velocity and spin
  // are placeholders that FixedStep fills in, and the Ref lets it notice a body destroyed in the
  // meantime.
  moves_.push_back({Ref<Rigidbody2D>(rb), {0, 0}, 0});
}

void Physics2DSystem::Register(Joint2D* j) {
  if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
}

void Physics2DSystem::Unregister(Joint2D* j) { std::erase(joints_, j); }

void Physics2DSystem::SyncBody(Rigidbody2D* rb) {
  b2Body* b = rb->body_;
  if (!b) return;
  Transform* t = rb->transform();
  Vector3 p = t->position();
  Quaternion q = t->rotation();
  // WriteBack records the pose it leaves in the transform, so a difference here means that
  // something else moved it. Without this test the transform would override the simulated body on
  // every call.
  if (p == rb->lastPos_ && q == rb->lastRot_) return;
  Pose2 pose = phys2d::PoseOf(p, q);
  b->SetTransform(B2(pose.p), pose.angle);
  if (b->GetType() != b2_staticBody) b->SetAwake(true);
  rb->lastPos_ = p;
  rb->lastRot_ = q;
  rb->lastBodyPos_ = pose.p;
  rb->lastAngle_ = pose.angle;
}

void Physics2DSystem::SyncCollider(Collider2D* c) {
  // A collider with a holder has to move it itself; for one on a Rigidbody2D, SyncBody does that
  // and just its place relative to the body is checked below.
  if (c->holder_) {
    Transform* t = c->transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    if (p != c->holderPos_ || q != c->holderRot_) {
      Pose2 pose = phys2d::PoseOf(p, q);
      c->holder_->SetTransform(B2(pose.p), pose.angle);
      c->holderPos_ = p;
      c->holderRot_ = q;
    }
  }
  Affine2 m = ShapeMatrix(c);
  Affine2 old{{c->shapeKey_[0], c->shapeKey_[1]}, {c->shapeKey_[2], c->shapeKey_[3]}, {c->shapeKey_[4], c->shapeKey_[5]}};
  // Compared with a tolerance, because a child moving along with its body gets slightly different
  // rounding each time and should not have its fixtures rebuilt for that.
  if (!m.Near(old)) Rebuild(c);
  int layer = c->gameObject()->layer();
  if (layer != c->layer_) {
    c->layer_ = layer;
    for (b2Fixture* f : c->fixtures_) f->Refilter();
  }
}

void Physics2DSystem::SyncLayers() {
  // The version tells that some layer changed but not whose, so every collider is compared and
  // those that differ are refiltered.
  layerVersion_ = LayerVersion();
  for (Collider2D* c : colliders_) {
    int layer = c->gameObject()->layer();
    if (layer == c->layer_) continue;
    c->layer_ = layer;
    for (b2Fixture* f : c->fixtures_) f->Refilter();
  }
}

void Physics2DSystem::Sync() {
  if (layerVersion_ != LayerVersion()) SyncLayers();
  // Each transform read here is clean again, so its next move calls the hook.
  dirtyBodies_.Drain([&](Rigidbody2D* rb) {
    rb->transform()->worldMatrix();
    // A disabled body is skipped though its mark is used up; UpdateEnabled syncs it when it is
    // turned on again.
    if (rb->body_ && rb->body_->IsEnabled()) SyncBody(rb);
  });
  dirtyColliders_.Drain([&](Collider2D* c) {
    c->transform()->worldMatrix();
    SyncCollider(c);
  });
}

void Physics2DSystem::WriteBack(Rigidbody2D* rb) {
  Transform* t = rb->transform();
  WriteBack(rb, t, !t->parent());
}

void Physics2DSystem::WriteBack(Rigidbody2D* rb, Transform* t, bool root) {
  b2Body* b = rb->body_;
  b2Vec2 p = b->GetPosition();
  float a = b->GetAngle();
  // Exact comparison is right here: the stored numbers are copies of the body's own, so a body
  // that has not moved matches bit for bit.
  if (p.x == rb->lastBodyPos_.x && p.y == rb->lastBodyPos_.y && a == rb->lastAngle_) return;
  // Box2D knows no depth, so z is carried over from the transform.
  Vector3 np(p.x, p.y, rb->lastPos_.z);
  // The body's own move: nothing to sync back (the objects below it still hear theirs).
  t->Unwatch(detail::kWatchPhysics2D);
  if (a != rb->lastAngle_) {
    Quaternion q;
    // Without a tilt the rotation follows from the body's angle alone. With one, the change is
    // applied on top: a body going from 0.5 to 0.6 radians turns the transform by a further 5.73
    // degrees about z.
    if (rb->lastRot_.x == 0 && rb->lastRot_.y == 0)
      q = TurnAboutZ(b->GetTransform().q);
    else  // turn about z by what the body turned, keeping the transform's tilt
      q = Quat::AngleAxis((a - rb->lastAngle_) * Mathf::Rad2Deg, {0, 0, 1}) * rb->lastRot_;
    if (root)
      t->SetLocalPositionAndRotation(np, q);
    else
      t->SetPositionAndRotation(np, q);
  } else if (root) {
    t->set_localPosition(np);
  } else {
    t->set_position(np);
  }
  t->Watch(detail::kWatchPhysics2D);
  if (root) {
    // What a root reads back is what was written.
    rb->lastPos_ = np;
    rb->lastRot_ = t->localRotation();
  } else {
    // Read back (which also lets the next move of the transform call the hook).
    rb->lastPos_ = t->position();
    // Converting to local coordinates and back can round, and SyncBody compares exactly. Storing
    // the value intended instead of the one read would look like a move at the next sync.
    rb->lastRot_ = t->rotation();
  }
  rb->lastBodyPos_ = V2(p);
  rb->lastAngle_ = a;
}

void Physics2DSystem::WriteBackAll() {
  // Only awake bodies move. Root ones first; the others after, outer ones first, since
  // writing a body moves the bodies below it.
  nested_.clear();
  // Each body's state sits two pointers away, in Box2D's memory: asked for a few bodies ahead.
  constexpr size_t kAhead = 8;
  const size_t n = bodies_.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(&bodies_[i + kAhead]->body_);
    if (i + kAhead / 2 < n) __builtin_prefetch(bodies_[i + kAhead / 2]->body_);
    Rigidbody2D* rb = bodies_[i];
    b2Body* b = rb->body_;
    if (b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue;
    Transform* t = rb->transform();
    if (t->parent())
      nested_.push_back(rb);
    else
      WriteBack(rb, t, true);
  }
  if (nested_.empty()) return;
  for (Rigidbody2D* rb : nested_) {
    // Counts the ancestors that carry a body: one below a single body gets 1, one below two nested
    // bodies gets 2.
    int d = 0;
    for (Transform* t = rb->transform()->parent(); t; t = t->parent())
      if (t->gameObject()->GetComponent<Rigidbody2D>()) ++d;
    rb->depth_ = d;
  }
  // By depth, then registration place (std::sort needs no buffer, unlike a stable sort).
  std::sort(nested_.begin(), nested_.end(), [](const Rigidbody2D* x, const Rigidbody2D* y) {
    return x->depth_ != y->depth_ ? x->depth_ < y->depth_ : x->index_ < y->index_;
  });
  for (Rigidbody2D* rb : nested_) WriteBack(rb);
}

// --- the step ---------------------------------------------------------------------------------

void Physics2DSystem::FixedStep() {
  // Syncing comes first so that the step starts from the poses code has set, even when a time step
  // of 0 ends the call right after. Requested moves then stay in moves_ for a later step.
  Sync();
  float dt = Time::fixedDeltaTime();
  if (!(dt > 0)) return;
  for (auto& m : moves_) {
    Rigidbody2D* rb = m.rb.get();
    if (!rb || !rb->body_ || !rb->hasMove_) continue;
    b2Body* b = rb->body_;
    m.v = b->GetLinearVelocity();
    m.w = b->GetAngularVelocity();
    // The velocity that covers the distance in one step: 1 unit at a step of 0.02 seconds is 50
    // units per second. The old velocity and spin are kept in the entry for afterwards.
    b->SetLinearVelocity(B2((rb->moveTarget_ - V2(b->GetPosition())) / dt));
  }
  // Emptied before the step, during which BeginContact fills it.
  begun_.clear();
  // Box2D reports every solved contact to a listener; only an enter message reads what the
  // listener records, so without anyone to hear one there is none.
  b2ContactListener* listener = detail::LiveWithHook(detail::kHookPhysics2D) > 0 ? this : nullptr;
  if (listener != listening_) {
    listening_ = listener;
    world_->SetContactListener(listener);
  }
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  for (auto& m : moves_) {
    Rigidbody2D* rb = m.rb.get();
    if (!rb || !rb->body_ || !rb->hasMove_) continue;
    rb->hasMove_ = false;
    // Restored before UpdatePairs, so Stay and Exit events carry the body's normal velocity and
    // not the one borrowed for the move.
    rb->body_->SetLinearVelocity(m.v);
    rb->body_->SetAngularVelocity(m.w);
  }
  moves_.clear();
  WriteBackAll();
  UpdatePairs();
}

void Physics2DSystem::BeginContact(b2Contact* contact) {
  Collider2D* x = ColliderOf(contact->GetFixtureA());
  Collider2D* y = ColliderOf(contact->GetFixtureB());
  if (!x || !y) return;
  // The order by creation matches the one in Touch, so the key and the sign of the velocity agree
  // with the pair made later.
  if (y->creationOrder() < x->creationOrder()) std::swap(x, y);
  // Contacts found as the step begins are reported before the solver changes the velocities. By
  // the time the Enter event is queued a bounce may have altered them, so the speed of impact is
  // saved now.
  begun_.push_back({KeyOf(x, y), RelativeVelocity(x, y)});
}

uint64_t Physics2DSystem::KeyOf(const Collider2D* a, const Collider2D* b) {
  // The first id fills the upper half: ids 3 and 7 give 3 * 2^32 + 7. Swapped arguments give
  // another key, so callers pass the earlier created collider first.
  return (static_cast<uint64_t>(a->id_) << 32) | b->id_;
}

Vector2 Physics2DSystem::RelativeVelocity(const Collider2D* a, const Collider2D* b) const {
  Vector2 va = a->body_ ? V2(a->body_->GetLinearVelocity()) : Vector2(0.0f);
  Vector2 vb = b->body_ ? V2(b->body_->GetLinearVelocity()) : Vector2(0.0f);
  // The velocity of b as seen from a, taken from the bodies' linear velocities without their spin.
  return vb - va;
}

void Physics2DSystem::UpdatePairs() {
  // Pairs seen in this step receive the new stamp; a live pair still carrying an older one below
  // has ended.
  ++stamp_;
  // Queue looks keys up by binary search and relies on this order.
  std::sort(begun_.begin(), begun_.end(), [](const Begun& x, const Begun& y) { return x.key < y.key; });
  // Most contacts touched last step too, in the same order: the memo finds their pairs
  // without looking into the colliders.
  constexpr size_t kLookAhead = 8;
  memoNext_.clear();
  size_t cursor = 0;
  for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
    // A list walk waits on each link: the next contact is asked for while this one is handled.
    if (b2Contact* next = c->GetNext()) __builtin_prefetch(next);
    if (!c->IsTouching() || !c->IsEnabled()) continue;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    Collider2D* x = ColliderOf(fa);
    Collider2D* y = ColliderOf(fb);
    int pair = -1;
    // The pairs come out of the pool in no order: ask for the next few ahead of time.
    if (cursor + 4 < memo_.size()) __builtin_prefetch(&pairs_[static_cast<size_t>(memo_[cursor + 4].pair)]);
    // Looking a few entries ahead copes with contacts that have gone. If the memo holds A, B, C
    // and the list is now A, C, the search after A starts at B and finds C one further on. A new
    // contact is not found, leaves the cursor where it is and goes to Touch.
    for (size_t k = cursor, end = std::min(cursor + kLookAhead, memo_.size()); k < end; ++k) {
      const ContactMemo& m = memo_[k];
      // The remembered pointers may belong to freed contacts or fixtures. They are compared but
      // not followed, and TouchKnown checks that the pair still joins these two colliders.
      if (m.contact != c || m.fa != fa || m.fb != fb) continue;
      cursor = k + 1;
      if (TouchKnown(m.pair, x, y)) pair = m.pair;
      break;
    }
    if (pair < 0) pair = Touch(x, y, c);
    if (pair >= 0) memoNext_.push_back({c, fa, fb, pair});
  }
  memo_.swap(memoNext_);
  // Must run before the sweep below, which would otherwise end the pairs that exist just through
  // kinematic triggers.
  KinematicPairs();
  for (size_t i = 0; i < pairs_.size(); ++i) {
    Pair& p = pairs_[i];
    if (!p.live || p.stamp == stamp_) continue;
    // Queued before the removal, while the slot still names its colliders. The event gets no pair
    // index, since an Exit is delivered without a live pair.
    Queue(Phase::Exit, p.trigger, p.ra, p.rb, p.key, -1);
    pairs_.Remove(static_cast<int>(i));
  }
  // Being stable, the sort keeps an Exit ahead of the Enter queued after it for a pair that
  // changed kind. It also moves events, so the indices stored in the pairs are good just until
  // here.
  std::stable_sort(queue_.begin(), queue_.end(), [](const Event& x, const Event& y) {
    return x.orderA != y.orderA ? x.orderA < y.orderA : x.orderB < y.orderB;
  });
}

void Physics2DSystem::KinematicPairs() {
  // Box2D makes no contacts between two bodies that are not dynamic; a kinematic body's
  // triggers still hear what they overlap (static colliders and other kinematic bodies).
  for (Rigidbody2D* rb : kinematic_) {
    b2Body* body = rb->body_;
    if (body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
    for (Collider2D* c : rb->colliders_) {
      for (b2Fixture* f : c->fixtures_) {
        QueryAABB(*world_, f->GetAABB(0), [&](b2Fixture* g) {
          b2Body* other = g->GetBody();
          // Contacts with dynamic bodies come from Box2D itself and were handled in the contact
          // list.
          if (other == body || other->GetType() == b2_dynamicBody) return true;
          if (!f->IsSensor() && !g->IsSensor()) return true;
          Collider2D* d = ColliderOf(g);
          if (!d || !LayersCollide(c->layer_, d->layer_)) return true;
          // The query goes by bounding boxes, so the shapes are tested exactly here. Two kinematic
          // bodies find each other from both sides; the second Touch sees the current stamp and
          // queues nothing more.
          if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(), other->GetTransform()))
            Touch(c, d, nullptr);
          return true;
        });
      }
    }
  }
}

// The short way for contacts nobody listens to: the pair is stamped and Touch is skipped. False
// sends the caller to Touch, which happens when the slot no longer fits, a recheck is due, or an
// event of this step still wants this contact's points.
bool Physics2DSystem::TouchKnown(int i, const Collider2D* x, const Collider2D* y) {
  if (i < 0 || static_cast<size_t>(i) >= pairs_.size()) return false;
  Pair& p = pairs_[static_cast<size_t>(i)];
  if (!p.live || p.recheck || !((p.ra == x && p.rb == y) || (p.ra == y && p.rb == x))) return false;
  // Seen already this step (colliders of several shapes): only an event wants more.
  if (p.stamp == stamp_) return p.event < 0;
  // The stored answer that nobody listens holds as long as the hierarchy version is unchanged.
  // With a listener, Touch is needed to queue the Stay.
  if (p.receiversVersion != HierarchyVersion() || p.receivers) return false;
  p.stamp = stamp_;
  p.event = -1;
  return true;
}

int Physics2DSystem::Touch(Collider2D* x, Collider2D* y, b2Contact* contact) {
  if (!x || !y || x == y) return -1;
  // A fixed order of the two colliders, whichever way the contact lists them, so that lookups find
  // the same pair.
  Collider2D* a = x->creationOrder() < y->creationOrder() ? x : y;
  Collider2D* b = a == x ? y : x;
  bool trigger = a->isTrigger_ || b->isTrigger_;
  int i = pairs_.Find(a, b);
  if (i < 0) {
    uint64_t key = KeyOf(a, b);
    i = AddPair(a, b, key, trigger);
    pairs_[static_cast<size_t>(i)].event = Queue(Phase::Enter, trigger, a, b, key, i);
  } else if (Pair& q = pairs_[static_cast<size_t>(i)]; q.stamp != stamp_) {
    // First sight in this step. Further contacts of the same pair, from colliders with several
    // shapes, skip this branch and merely add their points below.
    q.stamp = stamp_;
    if (q.trigger != trigger) {
      // Listeners to the old kind get its Exit before the new kind begins, so an Enter is not left
      // without its end.
      Queue(Phase::Exit, q.trigger, a, b, q.key, -1);
      q.trigger = trigger;
      q.event = Queue(Phase::Enter, trigger, a, b, q.key, i);
    } else {
      q.event = Queue(Phase::Stay, trigger, a, b, q.key, i);
    }
  }
  Pair& p = pairs_[static_cast<size_t>(i)];
  p.recheck = false;
  p.receivers = HasReceivers(a) || HasReceivers(b);
  p.receiversVersion = HierarchyVersion();
  // Points are gathered when an event is waiting for them. Triggers have none to report, and
  // kinematic overlaps come without a contact.
  if (p.event < 0 || !contact || trigger) return i;
  const b2Manifold* man = contact->GetManifold();
  if (man->pointCount == 0) return i;
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  Vector2 n = V2(wm.normal);
  // Box2D's normal points from its fixture A to B; turned where needed so that it runs from a to
  // b. DeliverSide relies on this.
  if (ColliderOf(contact->GetFixtureA()) != a) n = -n;
  auto& out = queue_[static_cast<size_t>(p.event)].contacts;
  for (int k = 0; k < man->pointCount; ++k)
    out.push_back({V2(wm.points[k]), n, wm.separations[k], man->points[k].normalImpulse, man->points[k].tangentImpulse});
  return i;
}

int Physics2DSystem::Queue(Phase phase, bool trigger, Collider2D* a, Collider2D* b, uint64_t key, int pair) {
  // Returning -1 lets Touch skip the collection of points when neither side has a listener.
  if (!HasReceivers(a) && !HasReceivers(b)) return -1;
  Vector2 rv = RelativeVelocity(a, b);
  if (phase == Phase::Enter) {
    // An Enter takes the speed of impact saved by BeginContact. Pairs made by KinematicPairs may
    // have no entry and keep the current velocity.
    auto it = std::lower_bound(begun_.begin(), begun_.end(), key, [](const Begun& g, uint64_t k) { return g.key < k; });
    if (it != begun_.end() && it->key == key) rv = it->relativeVelocity;
  }
  queue_.push_back({phase, trigger, Ref<Collider2D>(a), Ref<Collider2D>(b), key, pair, a->creationOrder(),
                    b->creationOrder(), rv, {}});
  return static_cast<int>(queue_.size()) - 1;
}

// --- messages ---------------------------------------------------------------------------------

detail::ColliderReceivers Physics2DSystem::ReceiversPlace(Collider2D* c) {
  GameObject* go = c->gameObject();
  Rigidbody2D* rb = c->rb_;
  // Messages go to the collider's object and, if its body sits on another object, to that one as
  // well. When both are the same, the second place stays null so that nobody is told twice.
  bool elsewhere = rb && rb->gameObject() != go;
  return {c->receivers_, go, elsewhere ? &rb->receivers_ : nullptr, elsewhere ? rb->gameObject() : nullptr};
}

bool Physics2DSystem::HasReceivers(Collider2D* c) {
  return detail::AnyReceivers(ReceiversPlace(c), detail::kHookPhysics2D, Hears2D);
}

std::vector<Ref<Behaviour>> Physics2DSystem::ReceiversOf(Collider2D* c) {
  std::vector<Ref<Behaviour>> out;
  detail::CollectReceivers(ReceiversPlace(c), detail::kHookPhysics2D, Hears2D, out);
  return out;
}

void Physics2DSystem::FixedDispatch() {
  if (queue_.empty()) return;
  std::vector<Event> list;
  // Handlers run during the loop, so it walks a list of its own; what they cause to be queued
  // waits for the next call.
  list.swap(queue_);
  for (const Event& e : list) Deliver(e);
  list.clear();
  if (queue_.empty()) queue_.swap(list);  // keep the capacity
}

void Physics2DSystem::Deliver(const Event& e) {
  DeliverSide(e, true);
  DeliverSide(e, false);
}

void Physics2DSystem::DeliverSide(const Event& e, bool toA) {
  Collider2D* self = toA ? e.a.get() : e.b.get();
  Collider2D* other = toA ? e.b.get() : e.a.get();
  if (!self || !other) return;
  // A contact that ended while messages were going out (a collider turned off by a handler)
  // already had its Exit.
  auto live = [&] { return e.phase == Phase::Exit || PairLive(e); };
  if (!live()) return;
  // A list of references taken beforehand, because a handler may add or remove behaviours while it
  // is being walked.
  std::vector<Ref<Behaviour>> receivers = ReceiversOf(self);
  if (receivers.empty()) return;
  Collision2D col;
  if (!e.trigger) {
    // Both sides see the other collider's velocity relative to their own: the stored value is b
    // minus a, so it is negated for b.
    col.relativeVelocity = toA ? e.relativeVelocity : -e.relativeVelocity;
    col.contacts = e.contacts;
    // The stored normal runs from a to b. Flipped for a, it points towards the receiver on both
    // sides.
    if (toA)
      for (auto& cp : col.contacts) cp.normal = -cp.normal;
  }
  for (auto& r : receivers) {
    Behaviour* beh = r.get();
    // Looked up again for each receiver, since the handler before may have destroyed a collider or
    // ended the pair. That stops the delivery, while an inactive receiver is merely passed over.
    self = toA ? e.a.get() : e.b.get();
    other = toA ? e.b.get() : e.a.get();
    if (!beh || !self || !other || !live()) return;
    if (!beh->gameObject() || !beh->gameObject()->activeInHierarchy()) continue;
    if (e.trigger) {
      switch (e.phase) {
        case Phase::Enter: Guard("OnTriggerEnter2D", beh, [&] { beh->OnTriggerEnter2D(other); }); break;
        case Phase::Stay: Guard("OnTriggerStay2D", beh, [&] { beh->OnTriggerStay2D(other); }); break;
        case Phase::Exit: Guard("OnTriggerExit2D", beh, [&] { beh->OnTriggerExit2D(other); }); break;
      }
    } else {
      col.collider = other;
      col.otherCollider = self;
      // Read anew each time, as a handler may have moved a collider to another body.
      col.rigidbody = other->rb_;
      col.otherRigidbody = self->rb_;
      switch (e.phase) {
        case Phase::Enter: Guard("OnCollisionEnter2D", beh, [&] { beh->OnCollisionEnter2D(col); }); break;
        case Phase::Stay: Guard("OnCollisionStay2D", beh, [&] { beh->OnCollisionStay2D(col); }); break;
        case Phase::Exit: Guard("OnCollisionExit2D", beh, [&] { beh->OnCollisionExit2D(col); }); break;
      }
    }
  }
}

// --- queries ----------------------------------------------------------------------------------

bool Physics2DSystem::ContainsPoint(const Collider2D* c, Vector2 p) const {
  // A disabled body keeps its fixtures, so its state has to be asked for explicitly.
  for (b2Fixture* f : c->fixtures_)
    if (f->GetBody()->IsEnabled() && f->TestPoint(B2(p))) return true;
  return false;
}

void Physics2DSystem::OverlapPoint(Vector2 p, const ContactFilter2D& filter, std::vector<Collider2D*>& out) {
  uint32_t mark = ++queryMark_;
  // A tiny box finds the candidates; TestPoint then decides with the exact point.
  b2AABB box;
  box.lowerBound = B2(p - Vector2(1e-4f));
  box.upperBound = B2(p + Vector2(1e-4f));
  QueryAABB(*world_, box, [&](b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    if (c && c->queryMark_ != mark && filter.Passes(c) && f->TestPoint(B2(p))) {
      c->queryMark_ = mark;
      out.push_back(c);
    }
    return true;
  });
  // The whole of out is sorted, including what the caller had in it.
  std::sort(out.begin(), out.end(), SortByCreation);
}

void Physics2DSystem::OverlapShape(const b2Shape& shape, const ContactFilter2D& filter, std::vector<Collider2D*>& out) {
  uint32_t mark = ++queryMark_;
  // The shape is given in world coordinates, hence the identity transform.
  b2Transform id;
  id.SetIdentity();
  b2AABB box;
  shape.ComputeAABB(&box, id, 0);
  QueryAABB(*world_, box, [&](b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    if (c && c->queryMark_ != mark && filter.Passes(c) &&
        b2TestOverlap(&shape, 0, f->GetShape(), 0, id, f->GetBody()->GetTransform())) {
      c->queryMark_ = mark;
      out.push_back(c);
    }
    return true;
  });
  std::sort(out.begin(), out.end(), SortByCreation);
}

void Physics2DSystem::OverlapCollider(const Collider2D* self, const ContactFilter2D& filter,
                                      std::vector<Collider2D*>& out) {
  uint32_t mark = ++queryMark_;
  for (b2Fixture* f : self->fixtures_) {
    if (!f->GetBody()->IsEnabled()) continue;
    QueryAABB(*world_, f->GetAABB(0), [&](b2Fixture* g) {
      Collider2D* c = ColliderOf(g);
      if (!c || c == self || c->queryMark_ == mark) return true;
      // Colliders of the same body belong together and do not count as overlapping.
      if (self->rb_ && c->rb_ == self->rb_) return true;
      if (filter.Passes(c) &&
          b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(), g->GetBody()->GetTransform())) {
        c->queryMark_ = mark;
        out.push_back(c);
      }
      return true;
    });
  }
  std::sort(out.begin(), out.end(), SortByCreation);
}

bool Physics2DSystem::Overlaps(const Collider2D* a, const Collider2D* b) {
  // Having fixtures implies having a body, so body_ can be used below without a check.
  if (!a || !b || a == b || a->fixtures_.empty() || b->fixtures_.empty()) return false;
  if (a->rb_ && a->rb_ == b->rb_) return false;
  if (!a->body_->IsEnabled() || !b->body_->IsEnabled()) return false;
  if (!LayersCollide(a->layer_, b->layer_)) return false;
  for (b2Fixture* f : a->fixtures_)
    for (b2Fixture* g : b->fixtures_)
      if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(), g->GetBody()->GetTransform()))
        return true;
  return false;
}

bool Physics2DSystem::TouchingLayers(const Collider2D* self, int mask) {
  bool found = false;
  for (b2Fixture* f : self->fixtures_) {
    if (found) break;
    if (!f->GetBody()->IsEnabled()) continue;
    QueryAABB(*world_, f->GetAABB(0), [&](b2Fixture* g) {
      Collider2D* c = ColliderOf(g);
      if (!c || c == self || (self->rb_ && c->rb_ == self->rb_)) return true;
      // The mask has one bit per layer: layers 3 and 5 make 8 + 32 = 40. The layer matrix must
      // allow the pair as well.
      if (!((mask >> c->layer_) & 1) || !LayersCollide(self->layer_, c->layer_)) return true;
      if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(), g->GetBody()->GetTransform())) {
        found = true;
        return false;
      }
      return true;
    });
  }
  return found;
}

void Physics2DSystem::Raycast(Vector2 origin, Vector2 dir, float distance, const ContactFilter2D& filter,
                              std::vector<RaycastHit2D>& out) {
  float len = glm::length(dir);
  // Whatever holds the origin is hit first, at distance 0.
  std::vector<Collider2D*> inside;
  // Collected separately, because OverlapPoint sorts its whole output and would reorder hits
  // already in out.
  OverlapPoint(origin, filter, inside);
  // There is no surface to take a normal from, so it points back along the ray, or is zero for a
  // ray without direction.
  Vector2 back = len > 0 ? -dir / len : Vector2(0.0f);
  for (Collider2D* c : inside) out.push_back({c, c->rb_, origin, back, 0.0f, 0.0f});
  // Box2D requires a ray of some length, so without a direction or distance the hits at the origin
  // are the whole result.
  if (!(len > 1e-12f) || !(distance > 0)) return;
  Vector2 d = dir / len;
  float reach = std::min(distance, kLongestRay);
  uint32_t mark = queryMark_;  // the colliders already hit at the origin carry it
  size_t first = out.size();
  // The fraction refers to the distance asked for: a hit at 4 of 10 gives 0.4. For an unbounded
  // ray it is 0.
  auto fractionOf = [&](float dist) { return std::isfinite(distance) ? dist / distance : 0.0f; };
  auto cast = RayFn([&](b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float t) -> float {
    Collider2D* c = ColliderOf(f);
    if (!c || c->queryMark_ == mark || !filter.Passes(c)) return -1.0f;
    float dist = t * reach;
    // Fixtures are reported in no order of distance, so the nearest hit of each collider is kept.
    // Returning 1 leaves the ray at full length, and colliders further on are found too.
    for (size_t i = first; i < out.size(); ++i) {
      if (out[i].collider == c) {
        if (dist < out[i].distance) out[i] = {c, c->rb_, V2(p), V2(n), dist, fractionOf(dist)};
        return 1.0f;
      }
    }
    out.push_back({c, c->rb_, V2(p), V2(n), dist, fractionOf(dist)});
    return 1.0f;
  });
  world_->RayCast(&cast, B2(origin), B2(origin + d * reach));
  // Sorting starts at first, so the hits at the origin stay in front.
  std::stable_sort(out.begin() + static_cast<long>(first), out.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->creationOrder() < y.collider->creationOrder();
  });
}

}  // namespace engine
