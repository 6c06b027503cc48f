// Trigger and collision messages: Enter, Stay, Exit; what they carry; disabling, deactivating
// and destroying; who hears them; the layer matrix.
#include "engine/render/sprite_renderer.h"
#include "physics_fixture.h"

using namespace p2dtest;
using Strings = std::vector<std::string>;

namespace {

class Physics2DMessages : public PhysicsTest {
 protected:
  // A 2x2 static trigger at the origin and a ball of radius 0.25 that glides through it from
  // the left at 5 units per second (0.1 per step, no gravity).
  void TriggerScene() {
    zone = Box("zone", {0, 0}, {2, 2});
    zone->set_isTrigger(true);
    ball = Circle("ball", {-1.6f, 0}, 0.25f);
    ballBody = Body(ball);
    ballBody->set_gravityScale(0);
    ballBody->set_velocity({5, 0});
    zoneJ = Listen(zone->gameObject());
    ballJ = Listen(ball->gameObject());
  }
  // A static floor and a box resting on it, listened to on both sides.
  void RestingScene() {
    floor = Box("floor", {0, -0.5f}, {10, 1});
    crate = Box("crate", {0, 0.5f}, {1, 1});
    crateBody = Body(crate);
    floorJ = Listen(floor->gameObject());
    crateJ = Listen(crate->gameObject());
    h.Step(3);
    floorJ->log.clear();
    crateJ->log.clear();
  }
  BoxCollider2D *zone = nullptr, *floor = nullptr, *crate = nullptr;
  CircleCollider2D* ball = nullptr;
  Rigidbody2D *ballBody = nullptr, *crateBody = nullptr;
  Journal *zoneJ = nullptr, *ballJ = nullptr, *floorJ = nullptr, *crateJ = nullptr;
};

TEST_F(Physics2DMessages, TriggerEnterStayExitAsABallPassesThrough) {
  TriggerScene();
  // Contacts are found from where bodies stand as a step begins: the ball's edge is at -0.95
  // when step 5 begins (inside), at -1.05 before (outside, even with the 0.01 contact skin).
  h.Step(4);
  EXPECT_TRUE(zoneJ->log.empty());
  h.Step(3);
  EXPECT_EQ(Folded(zoneJ->log), (Strings{"zone.TriggerEnter(ball)", "zone.TriggerStay(ball) x2"}));
  EXPECT_EQ(Folded(ballJ->log), (Strings{"ball.TriggerEnter(zone)", "ball.TriggerStay(zone) x2"}));
  h.Step(38);  // the left edge passes 1.01 as step 30 begins
  EXPECT_EQ(Folded(zoneJ->log),
            (Strings{"zone.TriggerEnter(ball)", "zone.TriggerStay(ball) x24", "zone.TriggerExit(ball)"}));
  EXPECT_EQ(Folded(ballJ->log).back(), "ball.TriggerExit(zone)");
}

TEST_F(Physics2DMessages, MessagesArriveAfterTheStepInsideTheFixedStage) {
  TriggerScene();
  struct Probe : Behaviour {
    std::vector<float> seenAt;
    bool inFixed = false;
    void OnTriggerEnter2D(Collider2D* o) override {
      inFixed = Time::inFixedTimeStep();
      // The step that found the contact has already moved the ball.
      seenAt.push_back(o->attachedRigidbody()->position().x);
    }
  };
  auto* p = zone->gameObject()->AddComponent<Probe>();
  h.Step(5);
  ASSERT_EQ(p->seenAt.size(), 1u);
  EXPECT_TRUE(p->inFixed);
  EXPECT_NEAR(p->seenAt[0], -1.1f, 1e-4f);
}

TEST_F(Physics2DMessages, CollisionCarriesContactsNormalsAndImpactVelocity) {
  Box("floor", {0, -0.5f}, {10, 1});
  auto* crate = Box("crate", {0, 2}, {1, 1});
  auto* rb = Body(crate);
  auto* j = Listen(crate->gameObject());
  auto* fj = Listen(GameObject::Find("floor"));
  auto& log = j->log;
  ASSERT_TRUE(h.StepUntil([&] { return !log.empty(); }, 2.0));
  EXPECT_EQ(log, (Strings{"crate.CollisionEnter(floor)"}));
  const Collision2D& c = j->collisions.front();
  EXPECT_EQ(NameOf(c.collider), "floor");
  EXPECT_EQ(c.otherCollider, crate);
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.otherRigidbody, rb);
  EXPECT_EQ(c.gameObject()->name(), "floor");
  // The crate was falling at about sqrt(2 g h) = 5.4 when it met the floor (not the 0 it has
  // once the step has stopped it).
  EXPECT_GT(c.relativeVelocity.y, 5.0f);
  EXPECT_LT(c.relativeVelocity.y, 6.0f);
  ASSERT_EQ(c.contactCount(), 2);
  for (auto& p : c.contacts) {
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-4f);  // from the floor towards the crate
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
  }
  // The floor sees the mirror image.
  const Collision2D& f = fj->collisions.front();
  EXPECT_EQ(f.collider, crate);
  EXPECT_EQ(f.rigidbody, rb);
  EXPECT_NEAR(f.contacts[0].normal.y, -1.0f, 1e-4f);
  EXPECT_LT(f.relativeVelocity.y, -5.0f);
  h.Step(5);
  EXPECT_EQ(Folded(log), (Strings{"crate.CollisionEnter(floor)", "crate.CollisionStay(floor) x5"}));
  EXPECT_GT(j->collisions.back().contacts[0].normalImpulse, 0.0f);
}

// The impact velocity comes from the contact's begin, whenever the one who hears it arrived: at
// the start, partway down (the world stepped with no one listening), or after an earlier
// listener was destroyed.
TEST_F(Physics2DMessages, ImpactVelocityIsRightHoweverLateTheListenerArrives) {
  float x = 0;
  for (int late : {0, 20, -20}) {
    SCOPED_TRACE(late);
    x += 30;  // each case on a floor of its own, the others long at rest
    Box("floor", {x, -0.5f}, {10, 1});
    auto* crate = Box("crate", {x, 2}, {1, 1});
    Body(crate);
    if (late < 0) {
      Destroy(Listen(crate->gameObject()));
      h.Step(-late);
    } else {
      h.Step(late);
    }
    auto* j = Listen(crate->gameObject());
    ASSERT_TRUE(h.StepUntil([&] { return !j->log.empty(); }, 2.0));
    ASSERT_EQ(j->log.front(), "crate.CollisionEnter(floor)");
    EXPECT_GT(j->collisions.front().relativeVelocity.y, 5.0f);
    EXPECT_LT(j->collisions.front().relativeVelocity.y, 6.0f);
    Destroy(j);  // the next case starts with no one listening
    h.Step();
  }
}

TEST_F(Physics2DMessages, DisablingAColliderSendsExitAtOnceAndEnablingItFindsTheContactAgain) {
  RestingScene();
  h.Step();
  EXPECT_EQ(crateJ->log, (Strings{"crate.CollisionStay(floor)"}));
  crateJ->log.clear();
  floorJ->log.clear();
  // Exit arrives inside the call, not at the next step; the crate's object is still active,
  // so it hears it too.
  crate->set_enabled(false);
  EXPECT_EQ(floorJ->log, (Strings{"floor.CollisionExit(crate)"}));
  EXPECT_EQ(crateJ->log, (Strings{"crate.CollisionExit(floor)"}));
  EXPECT_TRUE(floorJ->collisions.back().contacts.empty());
  crateJ->log.clear();
  floorJ->log.clear();
  crate->set_enabled(true);
  EXPECT_TRUE(crateJ->log.empty());
  h.Step();
  EXPECT_EQ(crateJ->log, (Strings{"crate.CollisionEnter(floor)"}));
  EXPECT_EQ(floorJ->log, (Strings{"floor.CollisionEnter(crate)"}));
  h.Step();
  EXPECT_EQ(crateJ->log.back(), "crate.CollisionStay(floor)");
}

TEST_F(Physics2DMessages, DeactivatingAnObjectSendsExitToTheOthersOnly) {
  RestingScene();
  crate->gameObject()->SetActive(false);
  EXPECT_EQ(floorJ->log, (Strings{"floor.CollisionExit(crate)"}));
  EXPECT_TRUE(crateJ->log.empty());  // an inactive object hears nothing
  h.Step(3);
  EXPECT_EQ(floorJ->log.size(), 1u);
  crate->gameObject()->SetActive(true);
  h.Step();
  EXPECT_EQ(floorJ->log.back(), "floor.CollisionEnter(crate)");
  EXPECT_EQ(crateJ->log, (Strings{"crate.CollisionEnter(floor)"}));
}

TEST_F(Physics2DMessages, DestroyingAnObjectSendsExitWithTheColliderStillReadable) {
  RestingScene();
  struct Reader : Behaviour {
    std::string seen;
    void OnCollisionExit2D(const Collision2D& c) override {
      seen = c.collider->name() + "@" + std::to_string(c.collider->bounds().center.y);
    }
  };
  auto* r = floor->gameObject()->AddComponent<Reader>();
  Destroy(crate->gameObject());
  EXPECT_TRUE(floorJ->log.empty());  // destroy waits for the end of the frame
  h.Step();
  EXPECT_EQ(floorJ->log.back(), "floor.CollisionExit(crate)");
  EXPECT_EQ(r->seen.substr(0, 6), "crate@");
  h.Step(2);
  EXPECT_EQ(floorJ->log.back(), "floor.CollisionExit(crate)");
}

TEST_F(Physics2DMessages, TheBodysObjectHearsItsChildCollidersContacts) {
  Box("floor", {0, -0.5f}, {10, 1});
  auto* car = Spawn("car", {0, 1});
  car->AddComponent<Rigidbody2D>();
  auto* wheel = Circle("wheel", {0, 0.5f}, 0.5f, car->transform());
  auto& carLog = Listen(car)->log;
  auto& wheelLog = Listen(wheel->gameObject())->log;
  h.Step(3);
  EXPECT_EQ(carLog.front(), "car.CollisionEnter(floor)");
  EXPECT_EQ(wheelLog.front(), "wheel.CollisionEnter(floor)");
  auto* j = car->GetComponent<Journal>();
  EXPECT_EQ(j->collisions.front().otherCollider, wheel);
}

// Handlers are found by type: one inherited from a game base class, one declared private,
// one on a renderer subclass; behaviours without handlers (the renderer) are not called at all.
struct HandlerBase : Behaviour {
  int enters = 0;
  void OnTriggerEnter2D(Collider2D*) override { ++enters; }
};
struct InheritsHandler : HandlerBase {};
class PrivateHandler : public Behaviour {
 public:
  int exits = 0;

 private:
  void OnTriggerExit2D(Collider2D*) override { ++exits; }
};
struct ListeningSprite : SpriteRenderer {
  int stays = 0;
  void OnTriggerStay2D(Collider2D*) override { ++stays; }
};

TEST_F(Physics2DMessages, HandlersAreFoundOnTheTypesThatDeclareThem) {
  static_assert(!(detail::HookMaskOf<SpriteRenderer>() & detail::kHookPhysics2D));
  static_assert(!(detail::HookMaskOf<Behaviour>() & detail::kHookPhysics2D));
  static_assert(detail::HookMaskOf<InheritsHandler>() & detail::kHookPhysics2D);
  static_assert(detail::HookMaskOf<PrivateHandler>() & detail::kHookPhysics2D);
  static_assert(detail::HookMaskOf<ListeningSprite>() & detail::kHookPhysics2D);
  TriggerScene();
  GameObject* z = zone->gameObject();
  z->AddComponent<SpriteRenderer>();
  auto* inherits = z->AddComponent<InheritsHandler>();
  auto* hidden = z->AddComponent<PrivateHandler>();
  auto* sprite = ball->gameObject()->AddComponent<ListeningSprite>();
  h.Step(45);
  EXPECT_EQ(inherits->enters, 1);
  EXPECT_EQ(hidden->exits, 1);
  EXPECT_EQ(sprite->stays, 24);
  EXPECT_EQ(Folded(zoneJ->log).back(), "zone.TriggerExit(ball)");
}

TEST_F(Physics2DMessages, DisabledBehavioursStillHearButInactiveObjectsDoNot) {
  TriggerScene();
  zone->gameObject()->GetComponent<Journal>()->set_enabled(false);
  h.Step(5);
  EXPECT_EQ(zoneJ->log, (Strings{"zone.TriggerEnter(ball)"}));
}

TEST_F(Physics2DMessages, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
  TriggerScene();
  struct Thrower : Behaviour {
    void OnTriggerEnter2D(Collider2D*) override { throw std::runtime_error("boom in enter"); }
  };
  // Before the journals in each object's component order.
  DestroyImmediate(zone->gameObject()->GetComponent<Journal>());
  DestroyImmediate(ball->gameObject()->GetComponent<Journal>());
  zone->gameObject()->AddComponent<Thrower>();
  ball->gameObject()->AddComponent<Thrower>();
  zoneJ = Listen(zone->gameObject());
  ballJ = Listen(ball->gameObject());
  h.Step(5);
  EXPECT_TRUE(h.LogContains("boom in enter"));
  EXPECT_EQ(zoneJ->log, (Strings{"zone.TriggerEnter(ball)"}));
  EXPECT_EQ(ballJ->log, (Strings{"ball.TriggerEnter(zone)"}));
  h.Step();
  EXPECT_EQ(zoneJ->log.back(), "zone.TriggerStay(ball)");
}

TEST_F(Physics2DMessages, AHandlerTurningTheOtherColliderOffEndsTheContactBeforeItsEnter) {
  TriggerScene();
  struct Catcher : Behaviour {
    void OnTriggerEnter2D(Collider2D* o) override { o->set_enabled(false); }
  };
  zone->gameObject()->AddComponent<Catcher>();
  h.Step(5);
  EXPECT_EQ(zoneJ->log, (Strings{"zone.TriggerEnter(ball)", "zone.TriggerExit(ball)"}));
  // The ball never hears an Enter after its Exit.
  EXPECT_EQ(ballJ->log, (Strings{"ball.TriggerExit(zone)"}));
  h.Step(3);
  EXPECT_EQ(zoneJ->log.size(), 2u);
}

TEST_F(Physics2DMessages, KinematicTriggersHearStaticAndKinematicColliders) {
  // Box2D makes no contact between two non-dynamic bodies; a kinematic trigger still hears.
  auto* wall = Box("wall", {0, 0}, {1, 1});
  auto* other = Box("other", {0, 1.5f}, {1, 1});
  Body(other, RigidbodyType2D::Kinematic);
  auto* hand = Box("hand", {-1.5f, 0}, {0.5f, 0.5f});
  hand->set_isTrigger(true);
  auto* rb = Body(hand, RigidbodyType2D::Kinematic);
  // Kinematic without a trigger: passes through the wall unheard.
  auto* plain = Box("plain", {-3, -0.45f}, {0.5f, 0.2f});
  Body(plain, RigidbodyType2D::Kinematic)->set_velocity({5, 0});
  auto& handLog = Listen(hand->gameObject())->log;
  auto& wallLog = Listen(wall->gameObject())->log;
  auto& plainLog = Listen(plain->gameObject())->log;
  rb->MovePosition({0, 0});
  h.Step();
  EXPECT_EQ(handLog, (Strings{"hand.TriggerEnter(wall)"}));
  EXPECT_EQ(wallLog, (Strings{"wall.TriggerEnter(hand)"}));
  rb->MovePosition({0, 1.5f});
  h.Step();
  EXPECT_EQ(handLog, (Strings{"hand.TriggerEnter(wall)", "hand.TriggerExit(wall)", "hand.TriggerEnter(other)"}));
  rb->MovePosition({-1.5f, 0});
  h.Step();
  EXPECT_EQ(handLog.back(), "hand.TriggerExit(other)");
  // Two static colliders never hear each other.
  auto* still = Box("still", {0, 0}, {0.5f, 0.5f});
  still->set_isTrigger(true);
  auto& stillLog = Listen(still->gameObject())->log;
  h.Step(50);
  EXPECT_TRUE(stillLog.empty());
  EXPECT_GT(plain->transform()->position().x, 1.0f);
  EXPECT_TRUE(plainLog.empty());
}

TEST_F(Physics2DMessages, TurningIntoATriggerSwitchesTheKindOfMessage) {
  RestingScene();
  crate->set_isTrigger(true);
  h.Step();
  EXPECT_EQ(crateJ->log, (Strings{"crate.CollisionExit(floor)", "crate.TriggerEnter(floor)"}));
}

TEST_F(Physics2DMessages, IgnoredLayersPassThroughEachOtherSilently) {
  Physics2D::IgnoreLayerCollision(9, 10);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(10, 9));
  auto* floor = Box("floor", {0, -0.5f}, {10, 1});
  floor->gameObject()->set_layer(9);
  auto* crate = Box("crate", {0, 1}, {1, 1});
  crate->gameObject()->set_layer(10);
  auto* rb = Body(crate);
  auto* other = Box("other", {3, 1}, {1, 1});  // layer 0: lands
  auto* rbOther = Body(other);
  auto& log = Listen(crate->gameObject())->log;
  h.Advance(1.0);
  EXPECT_LT(rb->position().y, -1.0f);
  EXPECT_NEAR(rbOther->position().y, 0.5f, 0.05f);
  EXPECT_TRUE(log.empty());
  Physics2D::IgnoreLayerCollision(9, 10, false);
  rb->set_position({0, 1});
  rb->set_velocity({0, 0});
  h.Advance(1.0);
  EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "crate.CollisionEnter(floor)");
  // A changed layer takes effect at the next step.
  Physics2D::IgnoreLayerCollision(9, 9);
  crate->gameObject()->set_layer(9);
  h.Step();
  EXPECT_EQ(log.back(), "crate.CollisionExit(floor)");
}

TEST_F(Physics2DMessages, ABodyNoLongerSimulatedEndsItsContactsAtTheNextStep) {
  RestingScene();
  crateBody->set_simulated(false);
  h.Step();
  EXPECT_EQ(crateJ->log, (Strings{"crate.CollisionExit(floor)"}));
  EXPECT_EQ(floorJ->log, (Strings{"floor.CollisionExit(crate)"}));
  crateBody->set_simulated(true);
  h.Step();
  EXPECT_EQ(crateJ->log.back(), "crate.CollisionEnter(floor)");
}

}  // namespace
