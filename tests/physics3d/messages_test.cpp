/*
 * Checks which contact and trigger messages physics sends, to which objects and in what order. The
 * tests attach journals before stepping, let bodies meet or part, and compare the recorded text;
 * collision details come from the journal's hits. Messages arrive during steps, but also straight
 * from calls such as switching a collider off, so several tests clear the log first to tell one
 * phase from the next.
 */
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "physics_fixture.h"

namespace p3dtest {
namespace {

using Messages3D = PhysicsTest;
using ::testing::ElementsAre;

TEST_F(Messages3D, ABallLandingOnTheFloorHearsEnterStayAndExit) {
  auto* floor = Floor();
  auto* ball = Ball("Ball", {0, 1.5f, 0}, 0.5f);
  auto* rb = Body(ball);
  auto* jb = Listen(ball->gameObject());
  auto* jf = Listen(floor->gameObject());
  // Stops at the first message; the three steps after it give the contact time to send a Stay as
  // well.
  h.StepUntil([&] { return !jb->log.empty(); }, 3);
  h.Step(3);
  // Calling front() on an empty vector is undefined, so the test ends here if nothing was
  // recorded.
  ASSERT_FALSE(jb->hits.empty());
  EXPECT_EQ(jb->log.front(), "Ball.CollisionEnter(Floor)");
  EXPECT_EQ(jf->log.front(), "Floor.CollisionEnter(Ball)");
  const auto& enter = jb->hits.front();
  // It came down at about sqrt(2 g h) = 3.1 m/s: the floor comes up at it.
  EXPECT_GT(enter.relativeVelocity.y, 2.5f);
  EXPECT_GT(enter.impulse.y, 0.5f);  // the floor pushed the ball up
  ASSERT_FALSE(enter.contacts.empty());
  EXPECT_NEAR(enter.contacts[0].normal.y, 1, 1e-3f);  // from the floor towards the ball
  EXPECT_NEAR(enter.contacts[0].point.y, 0, 0.05f);
  EXPECT_EQ(enter.contacts[0].otherCollider, floor);
  // Each side is told of the other's body: the floor has none, so the ball gets null, while the
  // floor gets the ball's.
  EXPECT_EQ(enter.rigidbody, nullptr);
  EXPECT_EQ(jf->hits.front().rigidbody, rb);
  // The same contact seen from the floor, so the normal points the other way.
  EXPECT_NEAR(jf->hits.front().contacts[0].normal.y, -1, 1e-3f);
  EXPECT_EQ(jb->log.back(), "Ball.CollisionStay(Floor)");
  // Lifted away: Exit once.
  rb->set_isKinematic(true);
  rb->transform()->set_position({0, 5, 0});
  rb->set_isKinematic(false);
  // Without gravity the ball hangs at y = 5, and no new contact can follow the Exit.
  rb->set_useGravity(false);
  h.Step(2);
  EXPECT_EQ(jb->log.back(), "Ball.CollisionExit(Floor)");
  EXPECT_EQ(std::count(jb->log.begin(), jb->log.end(), "Ball.CollisionExit(Floor)"), 1);
}

TEST_F(Messages3D, ASleepingBodyIsQuietUntilItWakes) {
  Floor();
  auto* box = Box("Box", {0, 0.5f, 0}, Vector3(1));
  auto* rb = Body(box);
  auto* j = Listen(box->gameObject());
  h.Advance(3);
  ASSERT_TRUE(rb->IsSleeping());
  // Drops the messages of the landing, so anything in the log afterwards was sent while the box
  // slept.
  j->log.clear();
  h.Step(10);
  EXPECT_TRUE(j->log.empty());
  // Woken, it goes on with the same contact: Stay, no second Enter.
  rb->AddForce({0, 0, 0.1f}, ForceMode::Impulse);
  h.Step(2);
  // Two steps, two Stays, folded into one entry. An Enter or Exit among them would show up as an
  // entry of its own.
  EXPECT_THAT(Folded(j->log), ElementsAre("Box.CollisionStay(Floor) x2"));
}

TEST_F(Messages3D, TriggersHearBodiesPassingThrough) {
  auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
  zone->set_isTrigger(true);
  auto* jz = Listen(zone->gameObject());
  auto* ball = Ball("Ball", {0, 3, 0}, 0.25f);
  auto* rb = Body(ball);
  rb->set_useGravity(false);
  rb->set_velocity({0, -5, 0});
  // 80 steps are 1.6 s, taking the ball from 3 to about -5. It overlaps the zone between y = 1.25
  // and -1.25, roughly 25 steps, so the number of Stays is left open in the match.
  h.Step(80);
  EXPECT_THAT(Folded(jz->log), ElementsAre("Zone.TriggerEnter(Ball)", ::testing::StartsWith("Zone.TriggerStay(Ball)"),
                                          "Zone.TriggerExit(Ball)"));
  EXPECT_LT(rb->transform()->position().y, -2);  // it passed through
}

TEST_F(Messages3D, KinematicTriggersHearStaticCollidersAndEachOther) {
  struct Case {
    const char* name;
    bool otherTrigger, otherBody;
    bool heard;
  };
  const Case cases[] = {
      {"static solid", false, false, true},
      {"static trigger", true, false, true},
      {"kinematic trigger", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* other = Box("Other", {0, 0, 0}, Vector3(1));
    other->set_isTrigger(c.otherTrigger);
    if (c.otherBody) Body(other, true);
    auto* probe = Box("Probe", {5, 0, 0}, Vector3(1));
    probe->set_isTrigger(true);
    auto* rb = Body(probe, true);
    auto* j = Listen(probe->gameObject());
    // A step while the two are 5 apart, so that the Enter can come only from the move that
    // follows, which leaves them half overlapping.
    h.Step(1);
    rb->MovePosition({0.5f, 0, 0});
    h.Step(2);
    EXPECT_EQ(!j->log.empty() && j->log.front() == "Probe.TriggerEnter(Other)", c.heard);
    // Both go before the next case, whose boxes are built at the same places and would otherwise
    // meet these.
    DestroyImmediate(other->gameObject());
    DestroyImmediate(probe->gameObject());
  }
}

TEST_F(Messages3D, TwoStaticCollidersNeverPair) {
  auto* a = Box("A", {0, 0, 0}, Vector3(1));
  auto* b = Box("B", {0.5f, 0, 0}, Vector3(1));
  // The boxes overlap by half and one is a trigger, yet neither has a body. In the test above, a
  // kinematic body on one side is enough to make a pair.
  b->set_isTrigger(true);
  auto* ja = Listen(a->gameObject());
  auto* jb = Listen(b->gameObject());
  h.Step(3);
  EXPECT_TRUE(ja->log.empty());
  EXPECT_TRUE(jb->log.empty());
}

TEST_F(Messages3D, DisablingAColliderSendsExitAtOnceAndEnablingFindsItAgain) {
  auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone->set_isTrigger(true);
  auto* jz = Listen(zone->gameObject());
  auto* ball = Ball("Ball", {0, 0, 0}, 0.5f);
  Body(ball)->set_useGravity(false);
  h.Step(2);
  ASSERT_EQ(jz->log.front(), "Zone.TriggerEnter(Ball)");
  jz->log.clear();
  ball->set_enabled(false);
  // No step has run since the collider was disabled: the Exit is sent from inside that call. The
  // same check after two more steps shows it is not sent again.
  EXPECT_THAT(jz->log, ElementsAre("Zone.TriggerExit(Ball)"));
  h.Step(2);
  EXPECT_THAT(jz->log, ElementsAre("Zone.TriggerExit(Ball)"));
  ball->set_enabled(true);
  h.Step(1);
  EXPECT_EQ(jz->log.back(), "Zone.TriggerEnter(Ball)");
  jz->log.clear();
  ball->gameObject()->SetActive(false);
  // Deactivating the whole object must end the overlap just as promptly as disabling its collider.
  EXPECT_THAT(jz->log, ElementsAre("Zone.TriggerExit(Ball)"));
}

TEST_F(Messages3D, ATriggerSwitchedOnMidContactEndsTheCollisionAndBeginsATrigger) {
  auto* floor = Floor();
  auto* box = Box("Box", {0, 0.5f, 0}, Vector3(1));
  Body(box);
  auto* j = Listen(box->gameObject());
  h.Step(3);
  ASSERT_EQ(j->log.front(), "Box.CollisionEnter(Floor)");
  j->log.clear();
  // The box is already touching the floor, so the existing pair has to change kind rather than
  // begin afresh.
  floor->set_isTrigger(true);
  h.Step(1);
  // Order matters: the collision is closed before the trigger opens, so a listener is not left
  // with a collision that has no end.
  EXPECT_THAT(j->log, ElementsAre("Box.CollisionExit(Floor)", "Box.TriggerEnter(Floor)"));
}

TEST_F(Messages3D, MessagesGoToTheColliderObjectAndItsBody) {
  Floor();
  auto* root = Spawn("Root", {0, 2, 0});
  auto* rb = root->AddComponent<Rigidbody>();
  rb->set_constraints(RigidbodyConstraints::FreezeRotation);
  // The collider is on the child and the body on the root, so one landing has to reach two
  // objects, each under its own name.
  auto* child = Box("Child", {0, 2, 0}, Vector3(1), root->transform());
  auto* jr = Listen(root);
  auto* jc = Listen(child->gameObject());
  h.Advance(1.5);
  ASSERT_FALSE(jc->log.empty());
  EXPECT_EQ(jc->log.front(), "Child.CollisionEnter(Floor)");
  EXPECT_EQ(jr->log.front(), "Root.CollisionEnter(Floor)");
}

TEST_F(Messages3D, IgnoredLayersNeitherCollideNorTalk) {
  Floor();
  auto* box = Box("Box", {0, 2, 0}, Vector3(1));
  box->gameObject()->set_layer(8);
  Body(box);
  auto* j = Listen(box->gameObject());
  Physics::IgnoreLayerCollision(0, 8);
  // Asked with the layers swapped, since ignoring a pair holds in both directions.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 0));
  // Bit 0 of the mask stands for layer 0, the other half of the ignored pair.
  EXPECT_EQ(Physics::GetLayerCollisionMask(8) & 1, 0);
  h.Advance(1);
  // One second of free fall is about 4.9, so a box that passes through the floor is far below -1
  // by now.
  EXPECT_LT(box->transform()->position().y, -1);
  EXPECT_TRUE(j->log.empty());
  // Allowed again: the next box lands.
  Physics::IgnoreLayerCollision(0, 8, false);
  auto* next = Box("Next", {3, 2, 0}, Vector3(1));
  next->gameObject()->set_layer(8);
  Body(next);
  h.Advance(2);
  EXPECT_NEAR(next->transform()->position().y, 0.5f, 0.05f);
  // The project's layer names reach the same matrix.
  Physics::IgnoreLayerCollision("Ground", "Void");
  // Also asked in the opposite order to the call by name.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("Void"), LayerMask::NameToLayer("Ground")));
  Physics::IgnoreLayerCollision("Ground", "NoSuchLayer");
  EXPECT_TRUE(h.LogContains("IgnoreLayerCollision: no layer named \"NoSuchLayer\""));
}

TEST_F(Messages3D, AHandlerTurningItsColliderOffStopsFurtherMessages) {
  class OffOnEnter : public Behaviour {
   public:
    int calls = 0;
    void OnTriggerEnter(Collider*) override {
      ++calls;
      // Runs in the middle of sending the Enter, so the Exit it causes goes out before the
      // remaining listeners have had that Enter.
      GetComponent<Collider>()->set_enabled(false);
    }
  };
  auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
  zone->set_isTrigger(true);
  // Has to be added before the journal, so that the collider is already off when the journal's
  // turn comes.
  auto* off = zone->gameObject()->AddComponent<OffOnEnter>();
  auto* jz = Listen(zone->gameObject());
  auto* ball = Ball("Ball", {0, 0, 0}, 0.5f);
  Body(ball)->set_useGravity(false);
  h.Step(3);
  // The ball stays inside for all three steps; a collider that was still active would not stop at
  // the one message pair.
  EXPECT_EQ(off->calls, 1);
  // The journal after it hears the Exit the handler caused, not the Enter that came before.
  EXPECT_THAT(jz->log, ElementsAre("Zone.TriggerExit(Ball)"));
}

}  // namespace
}  // namespace p3dtest
