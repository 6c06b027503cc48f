/*
 * Mirrors bodies and colliders into a Bullet world, steps it and turns its contacts into messages.
 * Moved transforms are marked by a hook and pushed in by Sync; FixedStep then steps the world,
 * writes poses back and compares contacts with the pairs known so far. UpdatePairs leaves sorted
 * events in queue_ and their points in contacts_, and FixedDispatch delivers them. That has to
 * happen before the next UpdatePairs, which clears contacts_. Disabling a collider skips the queue
 * and delivers its Exits directly.
 */
#include "engine/physics3d/detail/system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/hierarchy_version.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {
using namespace phys3d;

// Manifold points closer than this count as touching (Bullet keeps points a little apart too).
constexpr float kTouch = 0.01f;

// The user index tells which type the user pointer holds, so it must be checked before the cast. A
// collider's own object leads to its attached body, which may be null.
Rigidbody* BodyOfObject(const btCollisionObject* o) {
  if (o->getUserIndex() == kOwnsBody) return static_cast<Rigidbody*>(o->getUserPointer());
  if (o->getUserIndex() == kOwnsCollider) return static_cast<Collider*>(o->getUserPointer())->attachedRigidbody();
  return nullptr;
}

// Combine modes of an object's surface ride in its second user index.
PhysicMaterialCombine FrictionMode(const btCollisionObject* o) {
  return static_cast<PhysicMaterialCombine>(o->getUserIndex2() & 0xf);
}
PhysicMaterialCombine BounceMode(const btCollisionObject* o) {
  return static_cast<PhysicMaterialCombine>((o->getUserIndex2() >> 4) & 0xf);
}
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return PhysicMaterial::Combine(a->getFriction(), FrictionMode(a), b->getFriction(), FrictionMode(b));
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return PhysicMaterial::Combine(a->getRestitution(), BounceMode(a), b->getRestitution(), BounceMode(b));
}

// Every behaviour with a 3D physics handler hears: the physics components have none.
bool Hears3D(Behaviour*) { return true; }

// World pose of a collider's shape from its transform: the object's pose moved by the centre.
btTransform ShapeWorldOf(const Collider* c, Vector3 center) {
  const Transform* t = c->transform();
  return Pose(t->TransformPoint(center), t->rotation());
}

// The inner absolute value matters because a quaternion and its negative are the same rotation, so
// w may be near -1 as well as near 1.
bool NearIdentity(const btTransform& t) {
  return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(t.getRotation().w()) - 1.0f) < 1e-6f;
}

// Friction's mode takes the low four bits and bounce's the next four: modes 2 and 3 pack into 50,
// from which FrictionMode reads 50 & 15 = 2 and BounceMode reads 50 >> 4 = 3.
int MaterialBits(const Collider* c) {
  const auto& m = c->sharedMaterial();
  if (!m) return 0;
  return static_cast<int>(m->frictionCombine) | (static_cast<int>(m->bounceCombine) << 4);
}

void ApplySurface(btCollisionObject* o, const Collider* c) {
  const auto& m = c->sharedMaterial();
  o->setFriction(m ? m->dynamicFriction : 0.6f);
  o->setRestitution(m ? m->bounciness : 0.0f);
  o->setUserIndex2(MaterialBits(c));
}
}  // namespace

// Bullet calls this after a step for dynamic bodies that are awake, which is how moved_ gets
// filled. For kinematic bodies the flow is the other way: Bullet reads the pose from here.
void BodyMotion::setWorldTransform(const btTransform& t) {
  pose = t;
  sys->Moved(rb);
}

Physics3DSystem::Physics3DSystem()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<Dispatcher>(config_.get(), this)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
  world_->setGravity(BT(gravity_));
  // Static colliders get their boxes updated when they move; the rest is Bullet's.
  world_->setForceUpdateAllAabbs(false);
  world_->getPairCache()->setOverlapFilterCallback(this);
  // Bullet keeps these in globals: set while this world lives, put back after.
  oldFriction_ = gCalculateCombinedFrictionCallback;
  oldRestitution_ = gCalculateCombinedRestitutionCallback;
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
  std::fill(std::begin(matrix_), std::end(matrix_), ~0u);
  moved_.reserve(64);
  detail::SetTransformHook(detail::kWatchPhysics3D, &Physics3DSystem::TransformMoved);
  layerVersion_ = LayerVersion();
}

Physics3DSystem::~Physics3DSystem() {
  // Scenes go before systems, so normally nothing is left; whatever is must not point here.
  for (CarController* car : cars_) car->Drop();
  cars_.clear();
  // Bodies leave the world before the next loop deletes the shapes they use. A compound does not
  // own its children, so each collider frees its own shape and the body's compound is freed
  // separately.
  for (Rigidbody* rb : bodies_) {
    if (rb->inWorld_) world_->removeRigidBody(rb->body_);
    rb->inWorld_ = false;
  }
  for (Collider* c : colliders_) {
    if (c->object_) {
      world_->removeCollisionObject(c->object_);
      delete c->object_;
      c->object_ = nullptr;
    }
    delete c->shape_;
    c->shape_ = nullptr;
    c->sys_ = nullptr;
    c->index_ = -1;
    c->rb_ = nullptr;
    c->child_ = -1;
    c->pairs_ = {};
  }
  for (Rigidbody* rb : bodies_) {
    delete rb->body_;
    delete rb->compound_;
    rb->body_ = nullptr;
    rb->compound_ = nullptr;
    rb->motion_.reset();
    rb->sys_ = nullptr;
    rb->index_ = -1;
    rb->colliders_.clear();
    rb->triggers_.clear();
  }
  detail::SetTransformHook(detail::kWatchPhysics3D, nullptr);
  world_->getPairCache()->setOverlapFilterCallback(nullptr);
  world_.reset();
  gCalculateCombinedFrictionCallback = oldFriction_;
  gCalculateCombinedRestitutionCallback = oldRestitution_;
}

Physics3DSystem& Physics3DSystem::Get() {
  return Runtime::Get().GetOrAddSystem<Physics3DSystem>(SystemOrder::Physics3D);
}

// Unlike Get, this does not add the system, and it returns null when there is no current runtime.
Physics3DSystem* Physics3DSystem::Find() {
  Runtime* r = Runtime::Current();
  return r ? r->GetSystem<Physics3DSystem>() : nullptr;
}

void Physics3DSystem::set_gravity(Vector3 g) {
  gravity_ = g;
  world_->setGravity(BT(g));
  // Bullet passes new world gravity to awake bodies in the world. This loop also reaches sleeping
  // ones, which are woken to feel it, and ones that are currently out of the world.
  for (Rigidbody* rb : bodies_) {
    if (!rb->useGravity_ || rb->isKinematic_) continue;
    rb->body_->setGravity(BT(g));
    if (rb->inWorld_) rb->body_->activate(true);
  }
}

// --- layers and pair filter -------------------------------------------------------------------

bool Physics3DSystem::LayersCollide(int a, int b) const {
  // Layers outside the matrix collide with everything, which also keeps the index and the shift
  // below in range.
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (matrix_[a] >> b) & 1u;
}

void Physics3DSystem::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    log::Error("IgnoreLayerCollision: layers must be 0 to 31 (got " + std::to_string(a) + ", " + std::to_string(b) +
               ")");
    return;
  }
  if (LayersCollide(a, b) == collide) return;
  // Both rows are written so that the matrix stays symmetric: ignoring layers 3 and 5 clears bit 5
  // of row 3 and bit 3 of row 5.
  auto set = [&](int x, int y) { matrix_[x] = collide ? (matrix_[x] | (1u << y)) : (matrix_[x] & ~(1u << y)); };
  set(a, b);
  set(b, a);
  for (int i = 0; i < world_->getNumCollisionObjects(); ++i) {
    btCollisionObject* o = world_->getCollisionObjectArray()[i];
    ForgetPairs(o);
    if (!collide) continue;
    // Bullet does not test two sleeping objects against each other, so bodies at rest that may now
    // collide must be woken to notice it.
    if (!o->isStaticObject()) o->activate(true);
  }
}

// Frees the collision algorithms, and with them the contacts, that Bullet caches for the object's
// pairs. The overlapping pairs themselves stay and are computed anew if they are still allowed. An
// object outside the broadphase has none.
void Physics3DSystem::ForgetPairs(btCollisionObject* o) {
  if (o && o->getBroadphaseHandle())
    world_->getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher_.get());
}

// A body answers with the layer of its own object, so solid colliders on children share that layer
// here, whatever their own is. A trigger has its own collision object and uses its own layer.
static int LayerOfObject(const btCollisionObject* o) {
  if (o->getUserIndex() == kOwnsCollider) {
    auto* c = static_cast<Collider*>(o->getUserPointer());
    return c->gameObject() ? c->gameObject()->layer() : 0;
  }
  if (o->getUserIndex() == kOwnsBody) {
    auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
    return rb->gameObject() ? rb->gameObject()->layer() : 0;
  }
  return 0;
}

// Decides by kind alone; layers are checked elsewhere. A body ignores its own triggers, and two
// colliders without bodies ignore each other. Past that, a trigger on either side is enough, while
// solid pairs need a dynamic body: a kinematic body passes through a solid static wall but is
// noticed by a static trigger.
bool Physics3DSystem::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  Rigidbody* ra = BodyOfObject(a);
  Rigidbody* rb = BodyOfObject(b);
  if (ra && ra == rb) return false;
  if (!ra && !rb) return false;  // two static colliders
  bool triggerA = a->getUserIndex() == kOwnsCollider && static_cast<Collider*>(a->getUserPointer())->isTrigger_;
  bool triggerB = b->getUserIndex() == kOwnsCollider && static_cast<Collider*>(b->getUserPointer())->isTrigger_;
  if (triggerA || triggerB) return true;  // a body's trigger hears static colliders too
  bool dynA = a->getUserIndex() == kOwnsBody && !ra->isKinematic_;
  bool dynB = b->getUserIndex() == kOwnsBody && !rb->isKinematic_;
  return dynA || dynB;
}

bool Physics3DSystem::LayersAllow(const btCollisionObject* a, const btCollisionObject* b) const {
  if (a->getUserIndex() == 0 || b->getUserIndex() == 0) return true;
  return LayersCollide(LayerOfObject(a), LayerOfObject(b));
}

// Bullet asks this each time it processes an overlapping pair, so a change of layer or matrix
// takes effect without adding the objects again. The base check also drops pairs in which both
// sides sleep.
bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  return btCollisionDispatcher::needsCollision(a, b) && sys_->LayersAllow(a, b);
}

// Bullet asks this when two boxes begin to overlap and then keeps the pair. A change in what
// PairAllowed reads therefore needs the object to leave the world and rejoin, as set_isKinematic
// does through Readd.
bool Physics3DSystem::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  if (!a || !b || a->getUserIndex() == 0 || b->getUserIndex() == 0) return true;  // not ours (queries, wheels)
  return PairAllowed(a, b);
}

// --- colliders --------------------------------------------------------------------------------

Rigidbody* Physics3DSystem::NearestBody(const Collider* c) {
  // The walk starts at the collider's own object, so a body there wins over one on a parent.
  for (GameObject* g = c->gameObject(); g;) {
    if (auto* rb = g->GetComponent<Rigidbody>()) return rb;
    Transform* p = g->transform()->parent();
    g = p ? p->gameObject() : nullptr;
  }
  return nullptr;
}

Collider* Physics3DSystem::ColliderOf(const btCollisionObject* o, int part) {
  if (!o) return nullptr;
  if (o->getUserIndex() == kOwnsCollider) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() != kOwnsBody) return nullptr;
  auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
  if (rb->colliders_.empty()) return nullptr;
  // The part number is a child index only while the body uses its compound. With a lone collider's
  // shape used directly, or a part out of range, the first collider answers. This relies on
  // colliders_ having the same order as the compound's children.
  if (o->getCollisionShape() != rb->compound_ || part < 0 || part >= static_cast<int>(rb->colliders_.size()))
    return rb->colliders_[0];
  return rb->colliders_[static_cast<size_t>(part)];
}

// Does nothing when the collider is already registered. The id is given once and kept through
// later disabling, so pair keys built from it stay distinct; 0 means that none was given yet.
void Physics3DSystem::Enable(Collider* c) {
  if (c->index_ >= 0 || !c->gameObject()) return;
  static uint32_t nextId = 1;
  if (c->id_ == 0) c->id_ = nextId++;
  c->sys_ = this;
  c->index_ = static_cast<int>(colliders_.size());
  colliders_.push_back(c);
  c->layer_ = c->gameObject()->layer();
  c->transform()->Watch(detail::kWatchPhysics3D);
  if (c->kind() == ColliderKind::Mesh) meshColliders_.push_back(static_cast<MeshCollider*>(c));
  Attach(c);
}

// A solid collider under a body becomes a child of that body's compound and has no collision
// object. A trigger, or a collider with no body, gets an object of its own. The scale and
// transform version stored here let SyncCollider tell a move from a change that needs a new shape.
void Physics3DSystem::Attach(Collider* c) {
  Transform* t = c->transform();
  Vector3 scale = t->lossyScale();
  c->builtScale_ = scale;
  c->version_ = t->worldVersion();
  Rigidbody* rb = NearestBody(c);
  if (rb && !rb->EnsureBody()) rb = nullptr;
  bool onDynamic = rb && !rb->isKinematic_ && !c->isTrigger_;
  c->shape_ = c->MakeShape(glm::abs(scale), onDynamic);
  c->rb_ = rb;
  if (!c->shape_) return;  // nothing to collide with (an empty mesh): logged by the kind
  c->shape_->setUserPointer(c);
  if (rb && !c->isTrigger_) {
    c->child_ = static_cast<int>(rb->colliders_.size());
    rb->colliders_.push_back(c);
    // The child pose is the shape's world pose seen from the body: with no rotation, a body at x =
    // 5 and a shape at x = 7 give a child at x = 2. The list and the compound grow together so
    // that child_ is valid in both.
    btTransform child = Pose(rb->transform()->position(), rb->transform()->rotation()).inverse() *
                        ShapeWorldOf(c, c->LocalCenter());
    rb->compound_->addChildShape(child, c->shape_);
    BodyShapeChanged(rb);
    return;
  }
  auto* o = new btCollisionObject();
  o->setCollisionShape(c->shape_);
  o->setUserPointer(c);
  o->setUserIndex(kOwnsCollider);
  ApplySurface(o, c);
  int flags = c->isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  // A trigger under a body is moved by hand along with it, so it counts as kinematic; one without
  // a body counts as static.
  flags |= rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o->setCollisionFlags(flags);
  c->object_ = o;
  if (rb) {
    rb->triggers_.push_back(c);
    btTransform rel = Pose(rb->transform()->position(), rb->transform()->rotation()).inverse() *
                      ShapeWorldOf(c, c->LocalCenter());
    c->relPos_ = V3(rel.getOrigin());
    c->relRot_ = Q(rel.getRotation());
  }
  PlaceOwn(c);
  // While its body is out of the world the trigger stays out too, and Readd adds both together.
  bool live = !rb || rb->inWorld_;
  if (live) world_->addCollisionObject(o, 1, -1);
  // Solid static colliders sleep: pairs with sleeping bodies cost nothing. Triggers stay awake
  // to hear what rests in them.
  o->forceActivationState(c->isTrigger_ || rb ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

// Under a body the pose comes from Bullet's transform and the stored offset, so a trigger follows
// the simulated body. Otherwise it comes from the collider's transform.
void Physics3DSystem::PlaceOwn(Collider* c) {
  btCollisionObject* o = c->object_;
  if (!o) return;
  if (Rigidbody* rb = c->rb_; rb && rb->body_) {
    o->setWorldTransform(rb->body_->getWorldTransform() * Pose(c->relPos_, c->relRot_));
  } else {
    o->setWorldTransform(ShapeWorldOf(c, c->LocalCenter()));
  }
  o->setInterpolationWorldTransform(o->getWorldTransform());
  // Bullet refreshes the boxes of awake objects alone, as set in the constructor, so a sleeping
  // static collider that moved would still be found at its old place without this.
  if (o->getBroadphaseHandle()) world_->updateSingleAabb(o);
}

void Physics3DSystem::UpdateChildPose(Collider* c) {
  Rigidbody* rb = c->rb_;
  if (!rb || c->child_ < 0) return;
  btTransform child =
      Pose(rb->transform()->position(), rb->transform()->rotation()).inverse() * ShapeWorldOf(c, c->LocalCenter());
  rb->compound_->updateChildTransform(c->child_, child, true);
  // Moving a child changes the inertia, and may also change which shape the body uses: a lone
  // collider shifted off the origin needs the compound again.
  BodyShapeChanged(rb);
}

// Undoes Attach but leaves the registration and the pairs alone, so Reattach can rebuild a
// collider without ending its contacts.
void Physics3DSystem::Detach(Collider* c) {
  Rigidbody* rb = c->rb_;
  if (btCollisionObject* o = c->object_) {
    if (o->getBroadphaseHandle()) world_->removeCollisionObject(o);
    delete o;
    c->object_ = nullptr;
    if (rb) std::erase(rb->triggers_, c);
  } else if (rb && c->child_ >= 0) {
    int i = c->child_;
    rb->compound_->removeChildShapeByIndex(i);  // moves the last child into i
    Collider* last = rb->colliders_.back();
    // Repeats Bullet's swap: removing A from [A, B, C] leaves [C, B], with C now child 0. When c
    // is itself the last child it briefly gets its old index back, which is reset below.
    rb->colliders_[static_cast<size_t>(i)] = last;
    last->child_ = i;
    rb->colliders_.pop_back();
    c->child_ = -1;
    // Must run before the shape is deleted, because the body may be using that shape directly and
    // is switched away from it here.
    BodyShapeChanged(rb);
  }
  delete c->shape_;
  c->shape_ = nullptr;
  c->rb_ = nullptr;
  c->child_ = -1;
}

// Ends the collider's contacts and forgets it. Exits are gathered first, while velocities can
// still be read through rb_, and delivered last, when the lists are consistent again, since a
// handler may enable or disable other colliders. With deliver false the pairs end silently.
void Physics3DSystem::Disable(Collider* c, bool deliver) {
  if (c->index_ < 0) return;
  std::vector<Event> exits;
  while (c->pairs_.head >= 0) {
    int i = c->pairs_.head;
    const Pair& p = pairs_[static_cast<size_t>(i)];
    if (deliver) {
      exits.push_back({Phase::Exit, p.trigger, p.a, p.b, p.key, -1, p.ra->creationOrder(), p.rb->creationOrder(),
                       VelocityOf(p.rb, false) - VelocityOf(p.ra, false), Vector3(0.0f), 0, 0});
    }
    // Enter or Stay events still waiting for this pair are dropped later, because PairLive no
    // longer finds it.
    pairs_.Remove(i);
  }
  Detach(c);
  Unmark(c);
  if (c->kind() == ColliderKind::Mesh) std::erase(meshColliders_, static_cast<MeshCollider*>(c));
  Collider* last = colliders_.back();
  // The last collider fills the gap so that removal takes constant time. This reorders colliders_,
  // so its order is not creation order.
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

// Rebuilds the shape and finds the nearest body again. As the pairs survive, a contact that still
// touches in the next step gets Stay instead of Exit and a new Enter.
void Physics3DSystem::Reattach(Collider* c) {
  if (c->index_ < 0) return;
  Detach(c);
  if (!c->isActiveAndEnabled()) return;  // leaving with its object: OnDisable does the rest
  c->layer_ = c->gameObject()->layer();
  Attach(c);
}

// --- bodies -----------------------------------------------------------------------------------

void Physics3DSystem::Register(Rigidbody* rb) {
  rb->sys_ = this;
  rb->index_ = static_cast<int>(bodies_.size());
  bodies_.push_back(rb);
  // A new body may sit above or below others, so the depths used by WriteBackMoved have to be
  // counted again.
  orderDirty_ = true;
  rb->transform()->Watch(detail::kWatchPhysics3D);
}

void Physics3DSystem::Unregister(Rigidbody* rb) {
  if (rb->index_ < 0) return;
  Rigidbody* last = bodies_.back();
  bodies_[static_cast<size_t>(rb->index_)] = last;
  last->index_ = rb->index_;
  bodies_.pop_back();
  rb->index_ = -1;
  orderDirty_ = true;
  // These lists hold plain pointers and are walked in later steps or frames, so the body has to
  // leave them before it is freed.
  std::erase(moved_, rb);
  std::erase(awake_, rb);
  std::erase(interpolated_, rb);
  Unmark(rb);
}

void Physics3DSystem::BodyShapeChanged(Rigidbody* rb) {
  btRigidBody* b = rb->body_;
  if (!b) return;
  btCollisionShape* want = rb->compound_;
  // A lone collider at the body's origin is used directly, which spares Bullet the compound layer.
  // In the other cases, including no colliders, the body uses the compound.
  if (rb->colliders_.size() == 1 && NearIdentity(rb->compound_->getChildTransform(0))) want = rb->colliders_[0]->shape_;
  if (b->getCollisionShape() != want) {
    // Bullet picks the algorithm of a pair by the types of its shapes, so cached ones must go
    // before the shape is replaced.
    if (b->getBroadphaseHandle())
      world_->getPairCache()->cleanProxyFromPairs(b->getBroadphaseHandle(), dispatcher_.get());
    b->setCollisionShape(want);
  }
  // A Bullet body has one surface, so the first collider's material serves for all of its solid
  // colliders.
  if (!rb->colliders_.empty()) ApplySurface(b, rb->colliders_[0]);
  rb->ApplyMass();
  if (b->getBroadphaseHandle()) world_->updateSingleAabb(b);
}

// Takes the body and its triggers out of the world and puts them back if the object is active, so
// it serves for turning on, turning off and changing kind. Rejoining also makes Bullet ask the
// pair filter afresh.
void Physics3DSystem::Readd(Rigidbody* rb) {
  btRigidBody* b = rb->body_;
  if (!b) return;
  bool on = rb->gameObject() && rb->gameObject()->activeInHierarchy();
  if (rb->inWorld_) {
    world_->removeRigidBody(b);
    for (Collider* c : rb->triggers_)
      if (c->object_->getBroadphaseHandle()) world_->removeCollisionObject(c->object_);
    rb->inWorld_ = false;
  }
  rb->ApplyFlags();
  if (!on) return;
  // Picks up moves made while the body was out, so that it joins at its present pose and not where
  // it left.
  SyncBody(rb);
  world_->addRigidBody(b, 1, -1);
  rb->inWorld_ = true;
  // Bullet gives a body the world's gravity when it joins.
  b->setGravity(rb->useGravity_ && !rb->isKinematic_ ? BT(gravity_) : btVector3(0, 0, 0));
  // Kinematic bodies stay awake for as long as they are kinematic. The forced call is needed on
  // the way back, because Bullet's ordinary setter refuses to leave this state.
  if (rb->isKinematic_) b->forceActivationState(DISABLE_DEACTIVATION);
  else if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
  for (Collider* c : rb->triggers_) {
    PlaceOwn(c);
    world_->addCollisionObject(c->object_, 1, -1);
  }
}

// One entry per body is enough: the targets are stored on the body, so a later request before the
// step overwrites the earlier one.
void Physics3DSystem::RequestMove(Rigidbody* rb) {
  for (auto& m : moves_)
    if (m.rb.get() == rb) return;
  moves_.push_back({Ref<Rigidbody>(rb)});
}

void Physics3DSystem::Register(CarController* car) {
  if (std::find(cars_.begin(), cars_.end(), car) == cars_.end()) cars_.push_back(car);
}

void Physics3DSystem::Unregister(CarController* car) { std::erase(cars_, car); }

void Physics3DSystem::SyncBody(Rigidbody* rb) {
  btRigidBody* b = rb->body_;
  if (!b) return;
  Transform* t = rb->transform();
  uint64_t v = t->worldVersion();
  if (v == rb->version_) return;
  rb->version_ = v;
  btTransform pose = Pose(t->position(), t->rotation());
  // The version also changes when the pose ends up the same, as after a change of scale; stopping
  // here avoids waking the body for nothing.
  if (pose == rb->motion_->pose) return;
  // A teleport: no velocity from it, even for a kinematic body.
  rb->motion_->pose = pose;
  // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
  // setting both leaves no gap.
  b->setWorldTransform(pose);
  b->setInterpolationWorldTransform(pose);
  // Making both step poses equal keeps interpolation from sliding the object across the jump.
  rb->prevPos_ = rb->stepPos_ = t->position();
  rb->prevRot_ = rb->stepRot_ = t->rotation();
  if (!rb->inWorld_) return;
  if (!rb->isKinematic_) b->activate(true);
  world_->updateSingleAabb(b);
  for (Collider* c : rb->triggers_) PlaceOwn(c);
}

void Physics3DSystem::SyncCollider(Collider* c) {
  Transform* t = c->transform();
  uint64_t v = t->worldVersion();
  if (v == c->version_) return;
  c->version_ = v;
  // Shapes are built at a fixed scale, so a new scale means a new shape. Reattach also places it,
  // so nothing else is left to do.
  if (t->lossyScale() != c->builtScale_) {
    Reattach(c);
    return;
  }
  if (!c->shape_) return;
  Rigidbody* rb = c->rb_;
  // A collider on the body's own object keeps its offset when the body moves. One on a child may
  // have moved on its own or just been carried along, and the comparison below skips the costly
  // child update in the second case.
  if (rb && t != rb->transform()) {
    // Moved within its body.
    btTransform rel =
        Pose(rb->transform()->position(), rb->transform()->rotation()).inverse() * ShapeWorldOf(c, c->LocalCenter());
    if (c->object_) {
      c->relPos_ = V3(rel.getOrigin());
      c->relRot_ = Q(rel.getRotation());
    } else if (!(rel == rb->compound_->getChildTransform(c->child_))) {
      UpdateChildPose(c);
    }
  }
  if (c->object_) PlaceOwn(c);
}

// --- what moved -------------------------------------------------------------------------------

void Physics3DSystem::TransformMoved(Transform* t) {
  // This just marks what moved; the work waits for Sync, so several moves between two steps cost
  // one update.
  GameObject* go = t->gameObject();
  bool mirrored = false;
  if (go) {
    for (const auto& comp : go->components()) {
      Component* x = comp.get();
      if (auto* rb = ComponentCast<Rigidbody>(x)) {
        if (rb->sys_ && rb->index_ >= 0) {
          rb->sys_->Mark(rb);
          mirrored = true;
        }
      } else if (auto* c = ComponentCast<Collider>(x)) {
        if (c->sys_ && c->index_ >= 0) {
          c->sys_->Mark(c);
          mirrored = true;
        }
      }
    }
  }
  // Nothing here is in a world any more: stop hearing about it.
  if (!mirrored) t->Unwatch(detail::kWatchPhysics3D);
}

void Physics3DSystem::Mark(Rigidbody* rb) { dirtyBodies_.Mark(rb); }
void Physics3DSystem::Mark(Collider* c) { dirtyColliders_.Mark(c); }
void Physics3DSystem::Unmark(Rigidbody* rb) { dirtyBodies_.Unmark(rb); }
void Physics3DSystem::Unmark(Collider* c) { dirtyColliders_.Unmark(c); }

void Physics3DSystem::SyncLayers() {
  layerVersion_ = LayerVersion();
  for (Collider* c : colliders_) {
    int layer = c->gameObject()->layer();
    if (layer == c->layer_) continue;
    c->layer_ = layer;
    // Contacts made under the old layer are dropped. A solid collider in a body has no object of
    // its own, so the whole body's pairs are cleared.
    ForgetPairs(c->object_ ? c->object_ : c->rb_ ? c->rb_->body_ : nullptr);
  }
}

void Physics3DSystem::Sync() {
  if (layerVersion_ != LayerVersion()) SyncLayers();
  for (size_t i = 0; i < meshColliders_.size(); ++i) {
    MeshCollider* mc = meshColliders_[i];
    // A mesh edited or removed since the shape was built has a different version, with 0 standing
    // for no mesh, and the shape is built again.
    if ((mc->mesh_ ? mc->mesh_->version() : 0) != mc->meshVersion_) Reattach(mc);
  }
  // Velocities before the step, for the contacts it begins: bodies that were awake, and those
  // code touched since.
  for (Rigidbody* rb : awake_)
    if (!rb->isKinematic_) rb->preVelocity_ = V3(rb->body_->getLinearVelocity());
  // Each transform read here is clean again, so its next move calls the hook.
  dirtyBodies_.Drain([&](Rigidbody* rb) {
    if (!rb->body_) return;
    SyncBody(rb);
    if (!rb->isKinematic_) rb->preVelocity_ = V3(rb->body_->getLinearVelocity());
  });
  // Colliders come after bodies, because their offsets and the poses of their triggers are worked
  // out from the body's current pose.
  dirtyColliders_.Drain([&](Collider* c) { SyncCollider(c); });
}

void Physics3DSystem::WriteBack(Rigidbody* rb) {
  Transform* t = rb->transform();
  const btTransform& pose = rb->motion_->pose;
  Vector3 p = V3(pose.getOrigin());
  Quaternion q = Q(pose.getRotation());
  // The last step's pose becomes the previous one, giving Render its two ends to blend between.
  rb->prevPos_ = rb->stepPos_;
  rb->prevRot_ = rb->stepRot_;
  rb->stepPos_ = p;
  rb->stepRot_ = q;
  // The body's own move: nothing to sync back (what is below it still hears it).
  t->Unwatch(detail::kWatchPhysics3D);
  t->SetPositionAndRotation(p, q);
  t->Watch(detail::kWatchPhysics3D);
  // Recording the version of our own write keeps SyncBody from taking it for a move made by code.
  rb->version_ = t->worldVersion();
  for (Collider* c : rb->triggers_) PlaceOwn(c);
}

void Physics3DSystem::WriteBackMoved() {
  // A body's depth is the number of bodies on the objects above it. Sorting is needed only when
  // some depth is above 0, because writing an outer body's transform carries the inner ones with
  // it and their own poses must be written afterwards.
  if (orderDirty_) {
    nested_ = false;
    for (Rigidbody* rb : bodies_) {
      int d = 0;
      for (Transform* t = rb->transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Rigidbody>()) ++d;
      rb->depth_ = d;
      nested_ = nested_ || d > 0;
    }
    orderDirty_ = false;
  }
  // Outer bodies first: an inner body's pose is its own, not its parent's.
  if (nested_)
    std::stable_sort(moved_.begin(), moved_.end(),
                     [](const Rigidbody* x, const Rigidbody* y) { return x->depth_ < y->depth_; });
  // Bodies that moved in this step are the ones whose velocities the next Sync saves before
  // stepping.
  awake_.clear();
  for (Rigidbody* rb : moved_) {
    WriteBack(rb);
    awake_.push_back(rb);
    if (rb->interpolation_ == RigidbodyInterpolation::Interpolate &&
        std::find(interpolated_.begin(), interpolated_.end(), rb) == interpolated_.end())
      interpolated_.push_back(rb);
  }
  moved_.clear();
}

// --- the step ---------------------------------------------------------------------------------

void Physics3DSystem::FixedStep() {
  Sync();
  float dt = Time::fixedDeltaTime();
  // The negated test also stops on NaN. Moves requested for kinematic bodies then wait for a later
  // step.
  if (!(dt > 0)) return;
  for (auto& m : moves_) {
    Rigidbody* rb = m.rb.get();
    if (!rb || !rb->body_ || !rb->isKinematic_) continue;
    // Only the motion state's pose is changed, not Bullet's transforms, so Bullet sees a gap and
    // derives a velocity that pushes what is in the way: 0.5 in a step of 0.02 s gives 25 per
    // second.
    btTransform& pose = rb->motion_->pose;
    if (rb->hasMove_) pose.setOrigin(BT(rb->moveTarget_));
    if (rb->hasTurn_) pose.setRotation(BT(rb->turnTarget_));
  }
  for (CarController* car : cars_) car->BeforeStep();
  // With zero substeps Bullet advances by exactly dt once and keeps no time remainder of its own.
  world_->stepSimulation(dt, 0, dt);
  for (auto& m : moves_) {
    Rigidbody* rb = m.rb.get();
    if (!rb || !rb->body_) continue;
    // Bullet does not report kinematic bodies through setWorldTransform, so their new poses are
    // written back here. A body made dynamic since its request just has the request cleared.
    if (rb->isKinematic_ && (rb->hasMove_ || rb->hasTurn_)) WriteBack(rb);
    rb->hasMove_ = rb->hasTurn_ = false;
  }
  moves_.clear();
  WriteBackMoved();
  UpdatePairs();
}

void Physics3DSystem::Render() {
  // Interpolated bodies show the pose between the last two steps.
  if (interpolated_.empty()) return;
  float dt = Time::fixedDeltaTime();
  // The share of the next step already gone by: with steps of 0.02, time 1.015 and fixed time 1.0,
  // alpha is 0.75. Without a valid step the last pose is shown.
  float alpha = dt > 0 ? Mathf::Clamp01(static_cast<float>((Time::time() - Time::fixedTime()) / dt)) : 1.0f;
  for (size_t i = 0; i < interpolated_.size();) {
    Rigidbody* rb = interpolated_[i];
    if (!rb->inWorld_ || rb->interpolation_ != RigidbodyInterpolation::Interpolate || !rb->body_->isActive()) {
      // The last entry takes this place, so i stays put to look at it next. A body that moves
      // again is put back by WriteBackMoved.
      interpolated_[i] = interpolated_.back();
      interpolated_.pop_back();
      continue;
    }
    Transform* t = rb->transform();
    // A different version means that code moved the transform since our last write; it is left
    // alone for the next sync to pick up.
    if (t->worldVersion() == rb->version_) {
      t->Unwatch(detail::kWatchPhysics3D);
      t->SetPositionAndRotation(glm::mix(rb->prevPos_, rb->stepPos_, alpha), glm::slerp(rb->prevRot_, rb->stepRot_, alpha));
      t->Watch(detail::kWatchPhysics3D);
      rb->version_ = t->worldVersion();
      // The body keeps its own pose: the next step goes on from there.
      rb->motion_->pose = Pose(rb->stepPos_, rb->stepRot_);
    }
    ++i;
  }
}

// The first collider's id fills the upper half, so order matters: ids 1 and 2 give 4294967298.
// Touch passes them in creation order, which gives a pair one key whichever way Bullet lists it.
uint64_t Physics3DSystem::KeyOf(const Collider* a, const Collider* b) {
  return (static_cast<uint64_t>(a->id_) << 32) | b->id_;
}

// Solving a collision changes velocities, so the speed of approach survives only in preVelocity_.
// A kinematic body is not slowed by contacts and its current velocity serves in both cases;
// without a body the velocity is zero.
Vector3 Physics3DSystem::VelocityOf(const Collider* c, bool before) const {
  Rigidbody* rb = c ? c->rb_ : nullptr;
  if (!rb || !rb->body_) return Vector3(0.0f);
  if (before && !rb->isKinematic_) return rb->preVelocity_;
  return V3(rb->body_->getLinearVelocity());
}

// Contacts found in this step put the new stamp on their pairs, and pairs left with an older stamp
// have ended. Sleeping contacts are still stamped, though silently, so falling asleep does not
// count as an Exit.
void Physics3DSystem::UpdatePairs() {
  ++stamp_;
  contacts_.clear();
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int np = m->getNumContacts();
    if (np == 0) continue;
    // Resting bodies that fell asleep keep their contacts but say nothing more about them.
    bool asleep = !m->getBody0()->isActive() && !m->getBody1()->isActive();
    const btManifoldPoint& p = m->getContactPoint(0);
    Collider* x = ColliderOf(m->getBody0(), p.m_index0);
    Collider* y = ColliderOf(m->getBody1(), p.m_index1);
    // A sleeping contact nobody heard begin stays unheard: the pile at rest costs nothing here.
    if (asleep && x && y && x->pairs_.count == 0 && y->pairs_.count == 0) continue;
    bool touching = false;
    for (int k = 0; k < np && !touching; ++k) touching = m->getContactPoint(k).getDistance() < kTouch;
    if (!touching) continue;
    Touch(x, y, m, asleep);
  }
  for (size_t i = 0; i < pairs_.size(); ++i) {
    Pair& p = pairs_[i];
    if (!p.live || p.stamp == stamp_) continue;
    // The event is queued before the slot is freed, because its arguments are read from that slot.
    Queue(Phase::Exit, p.trigger, p.ra, p.rb, p.key, -1);
    pairs_.Remove(static_cast<int>(i));
  }
  // Pairs in creation order (std::stable_sort would take a buffer each step). Events point at
  // their pair's slot, not the other way, so moving them is safe.
  std::sort(queue_.begin(), queue_.end(), [](const Event& x, const Event& y) {
    if (x.orderA != y.orderA) return x.orderA < y.orderA;
    if (x.orderB != y.orderB) return x.orderB < y.orderB;
    // A pair that changed between trigger and solid has an Exit and an Enter in the same step; seq
    // keeps them in the order they were queued, which std::sort alone would not.
    return x.seq < y.seq;
  });
}

void Physics3DSystem::Touch(Collider* x, Collider* y, btPersistentManifold* m, bool asleep) {
  if (!x || !y || x == y) return;
  if (!HasReceivers(x) && !HasReceivers(y)) return;  // nobody listens: no bookkeeping
  // Sides are ordered by creation, since Bullet may list the two either way round, and the lookup,
  // the key and the signs below depend on a fixed order.
  Collider* a = x->creationOrder() < y->creationOrder() ? x : y;
  Collider* b = a == x ? y : x;
  bool trigger = a->isTrigger_ || b->isTrigger_;
  int i = pairs_.Find(a, b);
  if (i < 0) {
    uint64_t key = KeyOf(a, b);
    i = AddPair(a, b, key, trigger);
    pairs_[static_cast<size_t>(i)].event = Queue(Phase::Enter, trigger, a, b, key, i);
  } else if (Pair& q = pairs_[static_cast<size_t>(i)]; q.stamp != stamp_) {
    q.stamp = stamp_;
    if (asleep && q.trigger == trigger) {
      q.event = -1;
      return;
    }
    // Trigger and collision messages go to different handlers, so a pair that changes kind ends as
    // the old kind and begins as the new one.
    if (q.trigger != trigger) {
      Queue(Phase::Exit, q.trigger, a, b, q.key, -1);
      q.trigger = trigger;
      q.event = Queue(Phase::Enter, trigger, a, b, q.key, i);
    } else {
      q.event = Queue(Phase::Stay, trigger, a, b, q.key, i);
    }
  } else {
    // One pair can have several manifolds; the first touching one makes the event and supplies its
    // contacts.
    return;  // already seen this step
  }
  Pair& p = pairs_[static_cast<size_t>(i)];
  if (p.event < 0 || trigger) return;
  Event& e = queue_[static_cast<size_t>(p.event)];
  // Bullet's normal points from body 1 towards body 0; ours from a towards b.
  float s = ColliderOf(m->getBody0(), m->getContactPoint(0).m_index0) == a ? -1.0f : 1.0f;
  // Contact points of the events share one array, and each event keeps its start and count, which
  // remain correct when the queue is sorted.
  e.contactStart = static_cast<int>(contacts_.size());
  for (int k = 0; k < m->getNumContacts(); ++k) {
    const btManifoldPoint& pt = m->getContactPoint(k);
    if (!(pt.getDistance() < kTouch)) continue;
    Vector3 nab = V3(pt.m_normalWorldOnB) * s;
    contacts_.push_back({V3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), nab, pt.getDistance(),
                         nullptr, nullptr});
    // Sums the normal impulses as they act on b: two points with 2 and 3 along (0, 1, 0) give (0,
    // 5, 0).
    e.impulse += nab * pt.getAppliedImpulse();
  }
  e.contactCount = static_cast<int>(contacts_.size()) - e.contactStart;
}

// Relative velocity is b's minus a's, so a moving at 2 along x towards a still b gives -2. Enter
// uses the velocities from before the step. The returned index holds only until UpdatePairs sorts
// the queue.
int Physics3DSystem::Queue(Phase phase, bool trigger, Collider* a, Collider* b, uint64_t key, int pair) {
  Vector3 rv = VelocityOf(b, phase == Phase::Enter) - VelocityOf(a, phase == Phase::Enter);
  queue_.push_back({phase, trigger, Ref<Collider>(a), Ref<Collider>(b), key, pair, a->creationOrder(),
                    b->creationOrder(), rv, Vector3(0.0f), 0, 0, static_cast<uint32_t>(queue_.size())});
  return static_cast<int>(queue_.size()) - 1;
}

int Physics3DSystem::AddPair(Collider* a, Collider* b, uint64_t key, bool trigger) {
  int i = pairs_.Add(a, b, key);
  Pair& p = pairs_[static_cast<size_t>(i)];
  p.a = a;
  p.b = b;
  p.stamp = stamp_;
  p.trigger = trigger;
  return i;
}

// A freed slot can be taken by another pair, so being live is not enough: the key and the kind
// must match the event too. Exit events carry -1 and are not checked this way.
bool Physics3DSystem::PairLive(const Event& e) const {
  if (e.pair < 0) return false;
  const Pair& p = pairs_[static_cast<size_t>(e.pair)];
  return p.live && p.key == e.key && p.trigger == e.trigger;
}

// --- messages ---------------------------------------------------------------------------------

detail::ColliderReceivers Physics3DSystem::ReceiversPlace(Collider* c) {
  GameObject* go = c->gameObject();
  Rigidbody* rb = c->rb_;
  // The body's object is listed separately only when it is not the collider's own, so a handler on
  // a shared object is not called twice.
  bool elsewhere = rb && rb->gameObject() != go;
  return {c->receivers_, go, elsewhere ? &rb->receivers_ : nullptr, elsewhere ? rb->gameObject() : nullptr};
}

bool Physics3DSystem::HasReceivers(Collider* c) {
  return detail::AnyReceivers(ReceiversPlace(c), detail::kHookPhysics3D, Hears3D);
}

void Physics3DSystem::ReceiversOf(Collider* c, std::vector<Ref<Behaviour>>& out) {
  detail::CollectReceivers(ReceiversPlace(c), detail::kHookPhysics3D, Hears3D, out);
}

void Physics3DSystem::FixedDispatch() {
  if (queue_.empty()) return;
  // Delivery walks a list that was swapped out, so a handler that leads to new events cannot
  // disturb the loop.
  delivering_.swap(queue_);
  for (const Event& e : delivering_) Deliver(e);
  delivering_.clear();
  if (queue_.empty()) queue_.swap(delivering_);  // keep both capacities
}

void Physics3DSystem::Deliver(const Event& e) {
  DeliverSide(e, true);
  DeliverSide(e, false);
}

void Physics3DSystem::DeliverSide(const Event& e, bool toA) {
  Collider* self = toA ? e.a.get() : e.b.get();
  Collider* other = toA ? e.b.get() : e.a.get();
  if (!self || !other) return;
  // A contact that ended while messages were going out already had its Exit.
  auto live = [&] { return e.phase == Phase::Exit || PairLive(e); };
  if (!live()) return;
  // Handlers may turn colliders off, which delivers Exits at once: those use buffers of their own.
  std::vector<Ref<Behaviour>> localReceivers;
  std::vector<ContactPoint> localContacts;
  // Only the outermost delivery uses the shared buffers, which saves allocations in the usual
  // case; depth_ tells a nested call to use its local ones.
  bool outer = depth_ == 0;
  std::vector<Ref<Behaviour>>& receivers = outer ? receivers_ : localReceivers;
  std::vector<ContactPoint>& contacts = outer ? sideContacts_ : localContacts;
  ReceiversOf(self, receivers);
  if (receivers.empty()) return;
  ++depth_;
  Collision col;
  if (!e.trigger) {
    contacts.clear();
    for (int k = 0; k < e.contactCount; ++k) {
      ContactPoint cp = contacts_[static_cast<size_t>(e.contactStart + k)];
      if (toA) cp.normal = -cp.normal;  // from the incoming collider towards the receiver
      cp.thisCollider = self;
      cp.otherCollider = other;
      contacts.push_back(cp);
    }
    // Either side gets the other's velocity minus its own. The stored value already reads that way
    // for a, so it is negated for b. The impulse is stored as it acts on b and is negated for a.
    col.relativeVelocity = toA ? e.relativeVelocity : -e.relativeVelocity;
    col.impulse = toA ? -e.impulse : e.impulse;
    col.contacts = contacts;
  }
  for (auto& r : receivers) {
    Behaviour* beh = r.get();
    // Both ends are read again for each receiver, because the previous handler may have destroyed
    // one. A lost collider or an ended pair stops the whole round, while an inactive object just
    // skips its own behaviour.
    self = toA ? e.a.get() : e.b.get();
    other = toA ? e.b.get() : e.a.get();
    if (!beh || !self || !other || !live()) break;
    if (!beh->gameObject() || !beh->gameObject()->activeInHierarchy()) continue;
    if (e.trigger) {
      switch (e.phase) {
        case Phase::Enter: Guard("OnTriggerEnter", beh, [&] { beh->OnTriggerEnter(other); }); break;
        case Phase::Stay: Guard("OnTriggerStay", beh, [&] { beh->OnTriggerStay(other); }); break;
        case Phase::Exit: Guard("OnTriggerExit", beh, [&] { beh->OnTriggerExit(other); }); break;
      }
    } else {
      col.collider = other;
      col.rigidbody = other->rb_;
      switch (e.phase) {
        case Phase::Enter: Guard("OnCollisionEnter", beh, [&] { beh->OnCollisionEnter(col); }); break;
        case Phase::Stay: Guard("OnCollisionStay", beh, [&] { beh->OnCollisionStay(col); }); break;
        case Phase::Exit: Guard("OnCollisionExit", beh, [&] { beh->OnCollisionExit(col); }); break;
      }
    }
  }
  --depth_;
}

}  // namespace engine
