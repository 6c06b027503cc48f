#pragma once
// Private to engine/physics3d: the Bullet world, the registered bodies and colliders, the
// contact bookkeeping behind the messages, and the queries.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/physics_bookkeeping.h"
#include "engine/core/pair_pool.h"
#include "engine/core/runtime.h"
#include "engine/physics3d/controllers.h"
#include "engine/physics3d/physics3d.h"

namespace engine {
namespace phys3d {
inline btVector3 BT(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 V3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion BT(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion Q(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform Pose(Vector3 p, Quaternion q) { return btTransform(BT(q), BT(p)); }

// What a Bullet object stands for: a body (its solid colliders) or one collider of its own.
enum OwnerKind : int { kOwnsCollider = 1, kOwnsBody = 2 };
}  // namespace phys3d

class Physics3DSystem;
namespace phys3d {
// Bullet reads a kinematic body's pose from here and reports each awake body's new pose here.
struct BodyMotion final : btMotionState {
  Rigidbody* rb = nullptr;
  Physics3DSystem* sys = nullptr;
  btTransform pose = btTransform::getIdentity();
  void getWorldTransform(btTransform& out) const override { out = pose; }
  void setWorldTransform(const btTransform& t) override;
};
}  // namespace phys3d

namespace phys3d {
// Asks the layer matrix each step, so that a change to it holds at once.
class Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* c, const Physics3DSystem* sys) : btCollisionDispatcher(c), sys_(sys) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

 private:
  const Physics3DSystem* sys_;
};
}  // namespace phys3d

class Physics3DSystem final : public System, private btOverlapFilterCallback {
 public:
  Physics3DSystem();
  ~Physics3DSystem() override;
  // The running engine's world (made on first use).
  static Physics3DSystem& Get();
  // The world if one was made.
  static Physics3DSystem* Find();

  void FixedStep() override;
  void FixedDispatch() override;
  void Render() override;

  btDiscreteDynamicsWorld& world() { return *world_; }

  // Transforms moved since the last look → bodies and colliders.
  void Sync();
  void SyncBody(Rigidbody* rb);

  // Colliders.
  void Enable(Collider* c);
  // Exit for its live contacts (delivered now when `deliver`), then out of the world.
  void Disable(Collider* c, bool deliver);
  // Its body, kind or shape may have changed: take it out and put it back.
  void Reattach(Collider* c);

  // Bodies.
  void Register(Rigidbody* rb);
  void Unregister(Rigidbody* rb);
  // Kinematic, gravity or enabled changed: re-add to the world with the new flags.
  void Readd(Rigidbody* rb);
  void BodyShapeChanged(Rigidbody* rb);
  void HierarchyChanged() { orderDirty_ = true; }
  void RequestMove(Rigidbody* rb);
  // Writes the body's pose to its transform now.
  void WriteBack(Rigidbody* rb);
  void Moved(Rigidbody* rb) { moved_.push_back(rb); }
  // Velocity or forces set by code: the body takes part in the next step's bookkeeping.
  void Mark(Rigidbody* rb);

  void Register(CarController* car);
  void Unregister(CarController* car);

  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);
  uint32_t LayerMask(int layer) const { return layer >= 0 && layer < 32 ? matrix_[layer] : ~0u; }
  Vector3 gravity() const { return gravity_; }
  void set_gravity(Vector3 g);
  bool hitTriggers = true;

  // Queries (they sync first).
  bool Passes(const Collider* c, int mask, QueryTriggerInteraction q) const;
  void Raycast(Vector3 origin, Vector3 dir, float distance, int mask, QueryTriggerInteraction q, bool all,
               std::vector<RaycastHit>& out);
  bool SphereCast(Vector3 origin, float radius, Vector3 dir, float distance, int mask, QueryTriggerInteraction q,
                  RaycastHit& hit);
  void Overlap(btCollisionShape* shape, const btTransform& at, int mask, QueryTriggerInteraction q,
               std::vector<Collider*>& out);
  bool Penetration(const Collider* a, Vector3 pa, Quaternion qa, const Collider* b, Vector3 pb, Quaternion qb,
                   Vector3& direction, float& distance);
  // Where a collider's shape sits in the world now.
  btTransform ShapeTransform(const Collider* c) const;
  btTransform ShapeTransformAt(const Collider* c, Vector3 p, Quaternion q) const;
  // Sweep for movers: the first solid collider (not on `self`'s object or below) that a convex
  // shape meets on the way.
  bool Sweep(btConvexShape* shape, const btTransform& from, const btTransform& to, const GameObject* self, int mask,
             Vector3& normal, float& fraction, Vector3& point);

  // The collider a Bullet object and part index stand for.
  static Collider* ColliderOf(const btCollisionObject* o, int part);
  bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
  bool LayersAllow(const btCollisionObject* a, const btCollisionObject* b) const;
  static Rigidbody* NearestBody(const Collider* c);

 private:
  enum class Phase { Enter, Stay, Exit };
  struct Event {
    Phase phase;
    bool trigger;
    Ref<Collider> a, b;  // a was created first
    uint64_t key;
    int pair;  // index in the pool when queued
    uint64_t orderA, orderB;
    Vector3 relativeVelocity;  // b's body minus a's
    Vector3 impulse;           // on b, from a
    int contactStart = 0, contactCount = 0;  // in contacts_, normals from a towards b
    uint32_t seq = 0;  // queue order, for a sort that needs no buffer
  };
  // What a pair of colliders in contact keeps besides the pool's own (ra created first, live,
  // key).
  struct PairData {
    Ref<Collider> a, b;
    uint32_t stamp = 0;
    bool trigger = false;
    int event = -1;
  };
  using PairPool = detail::PairPool<Collider, PairData, &Collider::pairs_>;
  using Pair = PairPool::Pair;

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  // Contact algorithms of the object's pairs go (their manifolds with them) and are made again
  // when next needed.
  void ForgetPairs(btCollisionObject* o);

  // A watched transform moved: its bodies and colliders are synced before the next step.
  static void TransformMoved(Transform* t);
  void Mark(Collider* c);
  void Unmark(Rigidbody* rb);
  void Unmark(Collider* c);
  void SyncLayers();

  void Attach(Collider* c);
  void Detach(Collider* c);
  void SyncCollider(Collider* c);
  void PlaceOwn(Collider* c);
  void UpdateChildPose(Collider* c);
  void WriteBackMoved();
  void UpdatePairs();
  void Touch(Collider* x, Collider* y, btPersistentManifold* m, bool asleep);
  int Queue(Phase phase, bool trigger, Collider* a, Collider* b, uint64_t key, int pair);
  Vector3 VelocityOf(const Collider* c, bool before) const;
  void Deliver(const Event& e);
  void DeliverSide(const Event& e, bool toA);
  static detail::ColliderReceivers ReceiversPlace(Collider* c);
  bool HasReceivers(Collider* c);
  void ReceiversOf(Collider* c, std::vector<Ref<Behaviour>>& out);
  static uint64_t KeyOf(const Collider* a, const Collider* b);
  int AddPair(Collider* a, Collider* b, uint64_t key, bool trigger);
  bool PairLive(const Event& e) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<phys3d::Dispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  CalculateCombinedCallback oldFriction_ = nullptr, oldRestitution_ = nullptr;

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Rigidbody*> moved_;  // written back after this step
  std::vector<Rigidbody*> awake_;  // moved in the last step: their velocities are read before the next
  detail::MarkList<Rigidbody, &Rigidbody::dirty_> dirtyBodies_;
  detail::MarkList<Collider, &Collider::dirty_> dirtyColliders_;
  std::vector<MeshCollider*> meshColliders_;  // their meshes may change without a move
  uint64_t layerVersion_ = 0;
  std::vector<Rigidbody*> interpolated_;
  std::vector<CarController*> cars_;
  bool orderDirty_ = true;
  bool nested_ = false;  // some body sits below another
  struct Move {
    Ref<Rigidbody> rb;
  };
  std::vector<Move> moves_;

  PairPool pairs_;
  uint32_t stamp_ = 0;
  std::vector<Event> queue_, delivering_;
  std::vector<ContactPoint> contacts_, sideContacts_;
  std::vector<Ref<Behaviour>> receivers_;
  uint32_t matrix_[32];
  uint32_t queryMark_ = 0;
  int depth_ = 0;  // delivery nesting
};

}  // namespace engine
