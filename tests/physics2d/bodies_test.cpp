// Bodies: gravity, forces, kinematic moves, body types, transform sync both ways, colliders
// joining the nearest body.
#include "physics_fixture.h"

using namespace p2dtest;

namespace {

class Physics2DBodies : public PhysicsTest {};

// What Box2D's integrator gives after n steps of dt from rest: v = g·dt·n, fall = g·dt²·n(n+1)/2.
double FallAfter(int n, double g, double dt) { return g * dt * dt * n * (n + 1) / 2.0; }

TEST_F(Physics2DBodies, ABodyFallsTheRightDistanceInOneSecond) {
  auto* rb = Body(Box("box", {0, 10}, {1, 1}));
  auto* half = Body(Box("half", {5, 10}, {1, 1}));
  half->set_gravityScale(0.5f);
  auto* none = Body(Box("none", {10, 10}, {1, 1}));
  none->set_gravityScale(0);
  h.Advance(1.0);
  ASSERT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_NEAR(10.0 - rb->transform()->position().y, FallAfter(50, 9.81, 0.02), 1e-3);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
  EXPECT_NEAR(10.0 - half->transform()->position().y, FallAfter(50, 9.81 / 2, 0.02), 1e-3);
  EXPECT_EQ(none->transform()->position().y, 10.0f);
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
  // The body and its transform agree.
  EXPECT_EQ(rb->position(), Vector2(rb->transform()->position()));
}

TEST_F(Physics2DBodies, WriteBackKeepsDepthAndTilt) {
  auto* c = Box("box", {0, 0}, {1, 1});
  c->transform()->set_position({0, 0, 5});
  c->transform()->set_eulerAngles({30, 0, 0});
  auto* rb = Body(c);
  rb->set_angularVelocity(90);
  h.Step(10);
  Transform* t = c->transform();
  EXPECT_EQ(t->position().z, 5.0f);
  EXPECT_NEAR(rb->rotation(), 90 * 0.2f, 0.1f);  // a little less: angular drag
  // Turned about the world z axis: the x axis stays in the plane at the body's angle and the
  // tilt out of the plane is kept.
  EXPECT_NEAR(std::atan2(t->right().y, t->right().x) * Mathf::Rad2Deg, rb->rotation(), 1e-3f);
  EXPECT_NEAR(t->right().z, 0.0f, 1e-5f);
  EXPECT_NEAR(t->forward().z, std::cos(30 * Mathf::Deg2Rad), 1e-5f);
}

TEST_F(Physics2DBodies, ForcesAndImpulsesChangeVelocityByModeAndMass) {
  struct Case {
    ForceMode2D mode;
    float mass;
    Vector2 force;
    Vector2 dv;  // after one step
  };
  const Case cases[] = {
      {ForceMode2D::Force, 1, {10, 0}, {0.2f, 0}},
      {ForceMode2D::Force, 2, {10, 0}, {0.1f, 0}},
      {ForceMode2D::Impulse, 1, {10, 0}, {10, 0}},
      {ForceMode2D::Impulse, 4, {0, 2}, {0, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " mass " << c.mass);
    // A big collider: the mass is what was asked for, not what the shape's area gives.
    auto* rb = Body(Box("b", {0, 0}, {3, 3}));
    rb->set_gravityScale(0);
    rb->set_mass(c.mass);
    rb->AddForce(c.force, c.mode);
    h.Step();
    EXPECT_NEAR(rb->velocity().x, c.dv.x, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, c.dv.y, 1e-4f);
    // A force lasts one step only.
    h.Step();
    EXPECT_NEAR(rb->velocity().x, c.dv.x, 1e-4f);
    DestroyImmediate(rb->gameObject());
  }
}

TEST_F(Physics2DBodies, TorqueAndAngularVelocityAreInDegrees) {
  // A unit box of mass 1 has inertia 1/6: an angular impulse of 1 spins it at 6 rad/s.
  auto* rb = Body(Box("b", {0, 0}, {1, 1}));
  rb->set_gravityScale(0);
  rb->AddTorque(1, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->angularVelocity(), 6 * Mathf::Rad2Deg, 0.01f);
  // Force mode: the torque over one step.
  auto* rb2 = Body(Box("b2", {5, 0}, {1, 1}));
  rb2->set_gravityScale(0);
  rb2->AddTorque(1);
  h.Step();
  EXPECT_NEAR(rb2->angularVelocity(), 6 * 0.02f * Mathf::Rad2Deg / (1 + 0.02f * 0.05f), 0.01f);
  // Pushing off-centre turns it: up at the right edge turns it counter-clockwise.
  auto* rb3 = Body(Box("b3", {10, 0}, {1, 1}));
  rb3->set_gravityScale(0);
  rb3->AddForceAtPosition({0, 1}, {10.5f, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb3->angularVelocity(), 3 * Mathf::Rad2Deg, 0.01f);
  EXPECT_NEAR(rb3->velocity().y, 1.0f, 1e-5f);
  h.Step(5);
  EXPECT_GT(rb3->transform()->eulerAngles().z, 0.0f);
  EXPECT_LT(rb3->transform()->eulerAngles().z, 90.0f);
}

TEST_F(Physics2DBodies, KinematicMovePositionPushesADynamicBody) {
  Box("ground", {0, -0.5f}, {40, 1});
  auto* crate = Body(Box("crate", {0, 0.5f}, {1, 1}));
  auto* pusher = Body(Box("pusher", {-2, 0.5f}, {1, 1}), RigidbodyType2D::Kinematic);
  h.Step(10);  // let the crate settle
  for (int i = 0; i < 40; ++i) {
    pusher->MovePosition(pusher->position() + Vector2(0.05f, 0));
    h.Step();
  }
  EXPECT_NEAR(pusher->position().x, 0.0f, 1e-3f);
  EXPECT_EQ(pusher->velocity(), Vector2(0, 0));  // the move's velocity lasts one step
  EXPECT_GT(crate->position().x, 0.95f);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
}

TEST_F(Physics2DBodies, TeleportingAKinematicBodyThroughItsTransformDoesNotPush) {
  Box("ground", {0, -0.5f}, {40, 1});
  auto* crate = Body(Box("crate", {0, 0.5f}, {1, 1}));
  crate->set_mass(1000);
  auto* pusher = Body(Box("pusher", {-3, 0.5f}, {1, 1}), RigidbodyType2D::Kinematic);
  h.Step(5);
  pusher->transform()->set_position({3, 0.5f, 0});
  h.Step();
  EXPECT_EQ(pusher->position(), Vector2(3, 0.5f));
  EXPECT_NEAR(crate->position().x, 0.0f, 0.05f);
}

TEST_F(Physics2DBodies, BodyTypesAndSwitchingBetweenThem) {
  auto* rb = Body(Box("b", {0, 10}, {1, 1}), RigidbodyType2D::Kinematic);
  EXPECT_TRUE(rb->isKinematic());
  h.Step(10);
  EXPECT_EQ(rb->position().y, 10.0f);  // no gravity on kinematic bodies
  rb->set_velocity({1, 0});
  h.Step(10);
  EXPECT_NEAR(rb->position().x, 0.2f, 1e-4f);
  rb->set_bodyType(RigidbodyType2D::Dynamic);
  h.Step(10);
  EXPECT_LT(rb->position().y, 10.0f);
  rb->set_bodyType(RigidbodyType2D::Static);
  EXPECT_EQ(rb->velocity(), Vector2(0, 0));
  Vector2 at = rb->position();
  h.Step(10);
  EXPECT_EQ(rb->position(), at);
  rb->set_isKinematic(false);
  EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
  h.Step(10);
  EXPECT_LT(rb->position().y, at.y);
}

TEST_F(Physics2DBodies, UnsimulatedBodiesStandStillAndLeaveTheQueries) {
  auto* rb = Body(Box("b", {0, 10}, {1, 1}));
  rb->set_simulated(false);
  h.Step(10);
  EXPECT_EQ(rb->transform()->position().y, 10.0f);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 10}), nullptr);
  rb->set_simulated(true);
  EXPECT_NE(Physics2D::OverlapPoint({0, 10}), nullptr);
  h.Step(10);
  EXPECT_LT(rb->transform()->position().y, 10.0f);
}

TEST_F(Physics2DBodies, CodeMovingATransformTeleportsItsBody) {
  auto* rb = Body(Box("b", {0, 10}, {1, 1}));
  h.Step(10);
  Vector2 v = rb->velocity();
  rb->transform()->set_position({5, 20, 0});
  rb->transform()->set_eulerAngles({0, 0, 45});
  EXPECT_EQ(rb->position(), Vector2(5, 20));
  EXPECT_NEAR(rb->rotation(), 45.0f, 1e-4f);
  h.Step();
  EXPECT_NEAR(rb->position().y, 20 + (v.y - 9.81f * 0.02f) * 0.02f, 1e-4f);  // kept falling from there
  // And the other way round: setting the body's pose moves the transform now.
  rb->set_position({-3, 1});
  EXPECT_EQ(Vector2(rb->transform()->position()), Vector2(-3, 1));
  rb->set_rotation(90);
  EXPECT_NEAR(rb->transform()->eulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(Physics2DBodies, ASleepingBodyWakesWhenItsTransformIsMoved) {
  Box("ground", {0, -0.5f}, {40, 1});
  auto* rb = Body(Box("b", {0, 0.5f}, {1, 1}));
  h.Advance(2.0);
  rb->Sleep();
  EXPECT_FALSE(rb->IsAwake());
  rb->transform()->set_position({0, 5, 0});
  h.Step(10);
  EXPECT_LT(rb->position().y, 5.0f);
  EXPECT_TRUE(rb->IsAwake());
}

TEST_F(Physics2DBodies, ChildCollidersJoinTheNearestBodyAbove) {
  auto* root = Spawn("car", {0, 10});
  auto* rb = root->AddComponent<Rigidbody2D>();
  auto* hull = Box("hull", {0, 10}, {2, 1}, root->transform());
  auto* mid = Spawn("mid", {3, 10}, root->transform());
  auto* wheelBody = mid->AddComponent<Rigidbody2D>();
  auto* wheel = Circle("wheel", {3, 10}, 0.5f, mid->transform());
  auto* loose = Box("loose", {-20, 0}, {1, 1});
  EXPECT_EQ(hull->attachedRigidbody(), rb);
  EXPECT_EQ(wheel->attachedRigidbody(), wheelBody);
  EXPECT_EQ(loose->attachedRigidbody(), nullptr);
  EXPECT_EQ(rb->attachedColliderCount(), 1);
  h.Step(25);
  // The child collider moved with its body; the nested body fell by itself, in world space.
  EXPECT_NEAR(hull->transform()->position().y, rb->position().y, 1e-5f);
  EXPECT_LT(rb->position().y, 9.0f);
  EXPECT_NEAR(wheel->transform()->position().y, wheelBody->position().y, 1e-4f);
  EXPECT_NEAR(wheelBody->position().y, rb->position().y, 1e-3f);
  EXPECT_EQ(Physics2D::OverlapPoint(Vector2(hull->transform()->position())), hull);

  // A body added later takes over colliders below it.
  auto* late = loose->gameObject()->AddComponent<Rigidbody2D>();
  EXPECT_EQ(loose->attachedRigidbody(), late);
  // Without its body a collider stands on its own where it is.
  DestroyImmediate(late);
  EXPECT_EQ(loose->attachedRigidbody(), nullptr);
  h.Step(10);
  EXPECT_EQ(Physics2D::OverlapPoint(Vector2(loose->transform()->position())), loose);
  // The nested body gone, the wheel joins the car.
  DestroyImmediate(wheelBody);
  EXPECT_EQ(wheel->attachedRigidbody(), rb);
  EXPECT_EQ(rb->attachedColliderCount(), 2);
}

TEST_F(Physics2DBodies, ReparentingMovesAColliderToItsNewBody) {
  auto* a = Spawn("a", {0, 0});
  auto* rbA = a->AddComponent<Rigidbody2D>();
  rbA->set_gravityScale(0);
  auto* c = Box("c", {0, 0}, {1, 1}, a->transform());
  auto* b = Spawn("b", {5, 0});
  auto* rbB = b->AddComponent<Rigidbody2D>();
  rbB->set_gravityScale(0);
  EXPECT_EQ(c->attachedRigidbody(), rbA);
  c->transform()->SetParent(b->transform());
  EXPECT_EQ(c->attachedRigidbody(), rbB);
  rbB->set_velocity({1, 0});
  h.Step(10);
  EXPECT_NEAR(c->transform()->position().x, 0.2f, 1e-4f);  // carried by b from where it was
  c->transform()->SetParent(nullptr);
  EXPECT_EQ(c->attachedRigidbody(), nullptr);
}

TEST_F(Physics2DBodies, DeactivatedBodiesPauseAndResume) {
  auto* rb = Body(Box("b", {0, 10}, {1, 1}));
  rb->set_gravityScale(0);
  rb->set_velocity({0, -1});
  h.Step(5);
  rb->gameObject()->SetActive(false);
  h.Step(10);
  EXPECT_NEAR(rb->position().y, 10 - 0.1f, 1e-4f);
  rb->gameObject()->SetActive(true);
  EXPECT_EQ(rb->velocity(), Vector2(0, -1));
  h.Step(5);
  EXPECT_NEAR(rb->position().y, 10 - 0.2f, 1e-4f);
}

TEST_F(Physics2DBodies, BounceFollowsTheMaterial) {
  Box("floor", {0, -0.5f}, {40, 1});
  auto* ball = Circle("ball", {0, 3}, 0.25f);
  auto* rb = Body(ball);
  auto bouncy = std::make_shared<PhysicsMaterial2D>("bouncy", 0.4f, 1.0f);
  ball->set_sharedMaterial(bouncy);
  EXPECT_EQ(ball->bounciness(), 1.0f);
  float lowest = 10, highestAfter = 0;
  bool bounced = false;
  for (int i = 0; i < 100; ++i) {
    h.Step();
    float y = rb->position().y;
    if (rb->velocity().y > 0) bounced = true;
    if (!bounced) lowest = std::min(lowest, y);
    if (bounced) highestAfter = std::max(highestAfter, y);
  }
  EXPECT_TRUE(bounced);
  EXPECT_GT(highestAfter, 2.5f);
  ball->set_sharedMaterial(nullptr);
  EXPECT_EQ(ball->bounciness(), 0.0f);
  EXPECT_EQ(ball->friction(), 0.4f);
}

}  // namespace
