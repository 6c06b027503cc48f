#pragma once
// Private to engine/physics2d: the Box2D world, the registered bodies and colliders, the
// contact bookkeeping behind the messages, and the queries.
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/physics_bookkeeping.h"
#include "engine/core/pair_pool.h"
#include "engine/core/runtime.h"
#include "engine/physics2d/detail/geometry.h"
#include "engine/physics2d/physics2d.h"

namespace engine {

class Physics2DSystem final : public System,
                              private b2ContactListener,
                              private b2ContactFilter,
                              private b2DestructionListener {
 public:
  Physics2DSystem();
  ~Physics2DSystem() override;
  // The running engine's world (made on first use).
  static Physics2DSystem& Get();

  void FixedStep() override;
  void FixedDispatch() override;

  b2World& world() { return *world_; }
  b2Body* Ground();

  // Transforms moved since the last look → bodies; changed scales and layers → shapes, filters.
  // Only what was marked is looked at: transforms tell the system when they move (the watch
  // hook), and layer changes move LayerVersion().
  void Sync();
  void SyncBody(Rigidbody2D* rb);

  // Colliders.
  void Enable(Collider2D* c);
  // Exit for its live contacts (delivered now when `deliver`), then out of the world.
  void Disable(Collider2D* c, bool deliver);
  // The nearest body may have changed: move the shapes there.
  void Reattach(Collider2D* c);
  void Rebuild(Collider2D* c);
  void SetSensor(Collider2D* c);

  // Bodies (a body is registered from when its Box2D body is made until it is destroyed).
  void Register(Rigidbody2D* rb);
  void Unregister(Rigidbody2D* rb);
  void RequestMove(Rigidbody2D* rb);
  void TypeChanged(Rigidbody2D* rb);
  // Writes the body's pose to its transform now.
  void WriteBack(Rigidbody2D* rb);
  void WriteBack(Rigidbody2D* rb, Transform* t, bool root);

  void Register(Joint2D* j);
  void Unregister(Joint2D* j);

  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);

  // Queries (callers sync first).
  void OverlapPoint(Vector2 p, const ContactFilter2D& f, std::vector<Collider2D*>& out);
  void OverlapShape(const b2Shape& shape, const ContactFilter2D& f, std::vector<Collider2D*>& out);
  void OverlapCollider(const Collider2D* c, const ContactFilter2D& f, std::vector<Collider2D*>& out);
  void Raycast(Vector2 origin, Vector2 dir, float distance, const ContactFilter2D& f, std::vector<RaycastHit2D>& out);
  bool Overlaps(const Collider2D* a, const Collider2D* b);
  bool TouchingLayers(const Collider2D* c, int mask);
  bool ContainsPoint(const Collider2D* c, Vector2 p) const;

  static Rigidbody2D* NearestBody(const Collider2D* c);

 private:
  enum class Phase { Enter, Stay, Exit };
  struct Event {
    Phase phase;
    bool trigger;
    Ref<Collider2D> a, b;  // a was created first
    uint64_t key;
    int pair;  // index in the pool when queued
    uint64_t orderA, orderB;
    Vector2 relativeVelocity;  // b's body minus a's
    std::vector<ContactPoint2D> contacts;  // normals from a towards b
  };
  // What a pair of colliders in contact keeps besides the pool's own (ra created first, live,
  // key). A collider leaving the world ends its pairs first.
  struct PairData {
    uint32_t stamp = 0;
    int event = -1;  // this step's queued event, if any
    bool trigger = false;
    bool recheck = false;    // a collider's trigger flag changed
    bool receivers = false;  // either side has handlers, as of receiversVersion
    uint64_t receiversVersion = 0;
  };
  using PairPool = detail::PairPool<Collider2D, PairData, &Collider2D::pairs_>;
  using Pair = PairPool::Pair;
  // A touching contact of the last step and its pair, in the order of Box2D's contact list
  // (which keeps its order from step to step, new contacts going in front).
  struct ContactMemo {
    b2Contact* contact;
    b2Fixture* fa;
    b2Fixture* fb;
    int pair;
  };
  struct Begun {
    uint64_t key;
    Vector2 relativeVelocity;
  };

  // Box2D callbacks (inside Step: they only record).
  void BeginContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

  // The watch hook: marks the physics components on the transform's object.
  static void TransformMoved(Transform* t);
  void Mark(Rigidbody2D* rb);
  void Mark(Collider2D* c);
  void Unmark(Rigidbody2D* rb);
  void Unmark(Collider2D* c);
  void SyncLayers();

  void Attach(Collider2D* c);
  void Detach(Collider2D* c);
  void BuildFixtures(Collider2D* c);
  void DestroyFixtures(Collider2D* c);
  phys2d::Affine2 ShapeMatrix(const Collider2D* c) const;
  void SyncCollider(Collider2D* c);
  void WriteBackAll();
  void UpdatePairs();
  void KinematicPairs();
  // The pair's index (or -1).
  int Touch(Collider2D* x, Collider2D* y, b2Contact* contact);
  // Touch for a pair already known, when nothing is to be queued; false: take Touch.
  bool TouchKnown(int pair, const Collider2D* x, const Collider2D* y);
  int Queue(Phase phase, bool trigger, Collider2D* a, Collider2D* b, uint64_t key, int pair);
  Vector2 RelativeVelocity(const Collider2D* a, const Collider2D* b) const;
  void Deliver(const Event& e);
  void DeliverSide(const Event& e, bool toA);
  static detail::ColliderReceivers ReceiversPlace(Collider2D* c);
  bool HasReceivers(Collider2D* c);
  static std::vector<Ref<Behaviour>> ReceiversOf(Collider2D* c);
  static uint64_t KeyOf(const Collider2D* a, const Collider2D* b);
  void RefilterAll();

  std::unique_ptr<b2World> world_;
  b2Body* ground_ = nullptr;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Rigidbody2D*> kinematic_;
  // Marked since the last sync.
  detail::MarkList<Rigidbody2D, &Rigidbody2D::dirty_> dirtyBodies_;
  detail::MarkList<Collider2D, &Collider2D::dirty_> dirtyColliders_;
  uint64_t layerVersion_ = 0;
  std::vector<Rigidbody2D*> nested_;  // scratch: awake bodies below another body
  std::vector<Joint2D*> joints_;
  struct Move {
    Ref<Rigidbody2D> rb;
    b2Vec2 v;
    float w;
  };
  std::vector<Move> moves_;

  int AddPair(Collider2D* a, Collider2D* b, uint64_t key, bool trigger);
  bool PairLive(const Event& e) const;

  PairPool pairs_;
  std::vector<ContactMemo> memo_, memoNext_;
  uint32_t stamp_ = 0;
  std::vector<Begun> begun_;
  b2ContactListener* listening_ = nullptr;  // what the world reports contacts to
  std::vector<Event> queue_;
  uint32_t matrix_[32];
  uint32_t queryMark_ = 0;
  std::vector<phys2d::Piece> pieces_;  // scratch
};

}  // namespace engine
