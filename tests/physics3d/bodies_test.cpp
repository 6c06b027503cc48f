/*
 * Checks how 3D bodies move under gravity, forces, drag and kinematic moves, and that bodies and
 * transforms agree on where things are. The tests build objects with the fixture's helpers, step a
 * harness, then read the result from the body or from its transform. Data is checked both ways:
 * physics writes poses into transforms, and transforms moved by code must reach the physics world,
 * in places before another step runs. Expected values are worked out from a step of 0.02 s, so
 * changing the step length breaks them.
 */
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "physics_fixture.h"

namespace p3dtest {
namespace {

using Bodies3D = PhysicsTest;

TEST_F(Bodies3D, EachShapeComesToRestOnTheFloorAtItsOwnHeight) {
  Floor();
  struct Case {
    const char* name;
    float restY;  // centre height at rest on a floor at y = 0
  };
  // Half the height of each shape: 1 / 2 for the box, the radius for the ball, 2 / 2 for the
  // capsule, and 1 scaled by 2, then halved, for the last box.
  const Case cases[] = {{"box", 0.5f}, {"ball", 0.25f}, {"capsule", 1.0f}, {"scaledBox", 1.0f}};
  std::vector<Rigidbody*> bodies;
  // The bodies stand at x = -6, -2, 2 and 6: apart from one another and inside the floor's edges
  // at -10 and 10.
  float x = -6;
  for (const Case& c : cases) {
    std::string n = c.name;
    Collider* col = nullptr;
    if (n == "box") col = Box(n, {x, 3, 0}, Vector3(1));
    if (n == "ball") col = Ball(n, {x, 3, 0}, 0.25f);
    if (n == "capsule") {
      auto* cap = Spawn(n, {x, 4, 0})->AddComponent<CapsuleCollider>();
      cap->set_radius(0.3f);
      cap->set_height(2);
      col = cap;
    }
    if (n == "scaledBox") {
      col = Box(n, {x, 4, 0}, Vector3(1));
      // Scaled after the collider was added and sized, so the shape has to pick up a later change
      // of scale.
      col->transform()->set_localScale({2, 2, 2});
    }
    auto* rb = Body(col);
    // Without this the capsule could tip over and rest at its radius, 0.3, instead of 1.
    rb->set_constraints(RigidbodyConstraints::FreezeRotation);
    bodies.push_back(rb);
    x += 4;
  }
  h.Advance(3);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NEAR(bodies[i]->transform()->position().y, cases[i].restY, 0.03f);
    EXPECT_TRUE(bodies[i]->IsSleeping());
  }
}

TEST_F(Bodies3D, GravityKinematicAndConstraintsDecideWhatFalls) {
  auto* plain = Body(Box("plain", {0, 10, 0}, Vector3(1)));
  auto* floating = Body(Box("floating", {3, 10, 0}, Vector3(1)));
  floating->set_useGravity(false);
  auto* kinematic = Body(Box("kinematic", {6, 10, 0}, Vector3(1)), true);
  auto* pinned = Body(Box("pinned", {9, 10, 0}, Vector3(1)));
  pinned->set_constraints(RigidbodyConstraints::FreezePositionY);
  h.Step(25);  // half a second
  // Free fall over 0.5 s is 1.226, so y is near 8.77. The tolerance leaves room for moving in
  // steps: updating the velocity before the position 25 times gives 1.275.
  EXPECT_NEAR(plain->transform()->position().y, 10 - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_FLOAT_EQ(floating->transform()->position().y, 10);
  EXPECT_FLOAT_EQ(kinematic->transform()->position().y, 10);
  EXPECT_FLOAT_EQ(pinned->transform()->position().y, 10);
  // Gravity comes back when switched on again; a kinematic body that turns dynamic falls.
  floating->set_useGravity(true);
  kinematic->set_isKinematic(false);
  // Ten steps are 0.2 s, a fall of about 0.2, enough to pass the 9.9 mark below.
  h.Step(10);
  EXPECT_LT(floating->transform()->position().y, 9.9f);
  EXPECT_LT(kinematic->transform()->position().y, 9.9f);
}

TEST_F(Bodies3D, WorldGravityIsSetAndRestored) {
  auto* rb = Body(Box("b", {0, 100, 0}, Vector3(1)));
  // Changed after the body was made, so the new value must reach bodies already in the world. One
  // step gives -100 * 0.02 = -2.
  Physics::set_gravity({0, -100, 0});
  h.Step(1);
  EXPECT_NEAR(rb->velocity().y, -2.0f, 0.05f);
  Physics::set_gravity({0, -9.81f, 0});
  // The body still carries about -2 from the first step, so the next check measures the change
  // over one step, about -0.196.
  float before = rb->velocity().y;
  h.Step(1);
  EXPECT_NEAR(rb->velocity().y - before, -9.81f * 0.02f, 0.01f);
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
}

TEST_F(Bodies3D, ForceModesChangeVelocityByTheirRules) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one step of a push of 10 on a body of mass 2
  };
  // Force uses both time and mass (0.1), Acceleration leaves out the mass (0.2), Impulse leaves
  // out the time (5), and VelocityChange leaves out both (10).
  const Case cases[] = {{ForceMode::Force, 10 * 0.02f / 2},
                        {ForceMode::Acceleration, 10 * 0.02f},
                        {ForceMode::Impulse, 10 / 2.0f},
                        {ForceMode::VelocityChange, 10}};
  Physics::set_gravity({0, 0, 0});
  for (const Case& c : cases) {
    auto* rb = Body(Box("b", {0, 0, 0}, Vector3(1)));
    rb->set_mass(2);
    rb->AddForce({10, 0, 0}, c.mode);
    h.Step(1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
    // The next case puts its box at the same spot; an old one left there would collide with it and
    // spoil the velocity.
    DestroyImmediate(rb->gameObject());
  }
}

TEST_F(Bodies3D, TorqueAndOffCentreForcesTurnTheBody) {
  Physics::set_gravity({0, 0, 0});
  auto* spun = Body(Box("spun", {0, 0, 0}, Vector3(1)));
  spun->AddTorque({0, 5, 0}, ForceMode::Impulse);
  auto* pushed = Body(Box("pushed", {5, 0, 0}, Vector3(1)));
  // The push lands 0.5 to the +x side of the centre. The lever (0.5, 0, 0) crossed with (0, 0, 10)
  // gives a torque of (0, -5, 0), hence the negative turn about y, while the full 10 still goes
  // into the velocity of a body of mass 1.
  pushed->AddForceAtPosition({0, 0, 10}, {5.5f, 0, 0}, ForceMode::Impulse);
  h.Step(1);
  EXPECT_GT(spun->angularVelocity().y, 1.0f);
  EXPECT_NEAR(spun->velocity().x, 0, 1e-5f);
  EXPECT_NEAR(pushed->velocity().z, 10.0f, 1e-3f);
  EXPECT_LT(pushed->angularVelocity().y, -1.0f);  // pushed forward on its right side: turns left
}

TEST_F(Bodies3D, DragSlowsAMovingBody) {
  Physics::set_gravity({0, 0, 0});
  auto* free = Body(Box("free", {0, 0, 0}, Vector3(1)));
  auto* dragged = Body(Box("dragged", {0, 5, 0}, Vector3(1)));
  dragged->set_drag(2);
  free->set_velocity({4, 0, 0});
  dragged->set_velocity({4, 0, 0});
  h.Step(50);
  EXPECT_NEAR(free->velocity().x, 4, 1e-3f);
  // After 50 steps, one second, a drag of 2 leaves 4 * e^-2 = 0.54. The tolerance covers damping
  // in steps: 4 * 0.96^50 is 0.52.
  EXPECT_NEAR(dragged->velocity().x, 4 * std::exp(-2.0f), 0.05f);
}

TEST_F(Bodies3D, SleepHoldsABodyUntilWoken) {
  auto* rb = Body(Box("b", {0, 5, 0}, Vector3(1)));
  // Gravity is still on, so a body that was not really asleep would have dropped within the ten
  // steps.
  rb->Sleep();
  h.Step(10);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_FLOAT_EQ(rb->transform()->position().y, 5);
  rb->WakeUp();
  h.Step(10);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_LT(rb->transform()->position().y, 5);
}

TEST_F(Bodies3D, KinematicMovePositionPushesWhatItMeets) {
  Physics::set_gravity({0, 0, 0});
  auto* pusher = Body(Box("pusher", {0, 0, 0}, Vector3(1)), true);
  auto* box = Body(Box("box", {1.5f, 0, 0}, Vector3(1)));
  for (int i = 1; i <= 25; ++i) {
    // A new target before each step, 0.1 further on, moves the pusher at 5 units a second. The gap
    // between the faces is 0.5, so it meets the box after about five steps.
    pusher->MovePosition({i * 0.1f, 0, 0});
    h.Step(1);
  }
  EXPECT_NEAR(pusher->transform()->position().x, 2.5f, 1e-4f);
  // The pusher's front face ends at 3.0. The box began at 1.5, so a centre beyond 2.9 shows that
  // it was carried along.
  EXPECT_GT(box->transform()->position().x, 2.9f);
  EXPECT_GT(box->velocity().x, 0.5f);
}

TEST_F(Bodies3D, MoveRotationTurnsAKinematicBody) {
  auto* rb = Body(Box("b", {0, 0, 0}, Vector3(1)), true);
  Quaternion q = Quat::AngleAxis(90, {0, 1, 0});
  rb->MoveRotation(q);
  h.Step(1);
  // q and -q are the same rotation, so the sign of the dot product is dropped before comparing it
  // with 1.
  EXPECT_NEAR(std::fabs(glm::dot(rb->transform()->rotation(), q)), 1.0f, 1e-4f);
}

TEST_F(Bodies3D, TransformsWrittenByCodeMoveTheirBodies) {
  Floor();
  auto* rb = Body(Box("b", {0, 0.5f, 0}, Vector3(1)));
  h.Advance(3);
  // The waking checked below proves nothing unless the body is asleep here, so the test stops if
  // it is not.
  ASSERT_TRUE(rb->IsSleeping());
  // A teleport into the air: the body wakes there and falls from there.
  rb->transform()->set_position({3, 4, 0});
  h.Step(1);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_NEAR(rb->transform()->position().x, 3, 1e-4f);
  EXPECT_LT(rb->transform()->position().y, 4);
  // One step of falling takes off only about 0.004. A lower bound of 3.9 shows the fall began at
  // the new height with no speed left over.
  EXPECT_GT(rb->transform()->position().y, 3.9f);
  // Moving a parent moves a static collider below it.
  auto* holder = Spawn("holder", {0, 0, 0});
  auto* wall = Box("wall", {10, 0, 0}, Vector3(1), holder->transform());
  holder->transform()->set_position({0, 20, 0});
  // No step runs between the parent's move and these checks: bounds and raycasts must follow at
  // once.
  EXPECT_NEAR(wall->bounds().center.y, 20, 1e-4f);
  EXPECT_TRUE(Physics::Raycast(Vector3(10, 30, 0), Vector3(0, -1, 0)));
}

TEST_F(Bodies3D, WhateverCodeMovesPhysicsSeesThere) {
  // Each case moves something by code; a ray down at x = 20 must then hit the collider's top.
  struct Case {
    const char* name;
    float top;  // expected hit height
  };
  // An unscaled box has its centre at 0.5 and its top at 1. The scaled one is 2 high with its
  // centre at 1, so its top is at 2.
  const Case cases[] = {{"own transform", 1}, {"parent moved", 1}, {"scaled", 2}, {"body's parent moved", 1},
                        {"child of a body moved", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness fresh(OneStepPerFrame());
    Physics::set_gravity({0, 0, 0});
    std::string n = c.name;
    auto* holder = Spawn("holder", {0, 0, 0});
    BoxCollider* box = Box("box", {0, 0.5f, 0}, Vector3(1), holder->transform());
    // Put to sleep, so the parent's move has to reach a body that is not being simulated.
    if (n == "body's parent moved") Body(box)->Sleep();
    if (n == "child of a body moved") holder->AddComponent<Rigidbody>()->set_isKinematic(true);
    // Lets the world take in the old pose first; otherwise the move could pass as part of the
    // initial setup.
    fresh.Step(2);
    if (n == "own transform" || n == "child of a body moved") box->transform()->set_localPosition({20, 0.5f, 0});
    if (n == "parent moved" || n == "body's parent moved") holder->transform()->set_position({20, 0, 0});
    if (n == "scaled") {
      box->transform()->set_localScale({2, 2, 2});
      holder->transform()->set_position({20, 0, 0});
      box->transform()->set_localPosition({0, 1, 0});
    }
    RaycastHit hit;
    // Cast before any step, so the query itself must see the move.
    ASSERT_TRUE(Physics::Raycast(Vector3(20, 10, 0), Vector3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, c.top, 1e-3f);
    // Stepping must not put the old pose back: the box stays at x = 20 and nothing is left at x =
    // 0.
    fresh.Step(2);
    EXPECT_TRUE(Physics::Raycast(Vector3(20, 10, 0), Vector3(0, -1, 0), hit));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0)));
  }
}

TEST_F(Bodies3D, OnlyAwakeBodiesAreWrittenBack) {
  Floor();
  auto* resting = Body(Box("resting", {0, 0.5f, 0}, Vector3(1)));
  auto* falling = Body(Box("falling", {5, 50, 0}, Vector3(1)));
  // Long enough for the resting box to sleep, while the other drops about 44 of its 50 units and
  // is still in the air for the five steps below.
  h.Advance(3);
  ASSERT_TRUE(resting->IsSleeping());
  // An unchanged version shows that the transform was not written at all, which comparing
  // positions could not tell from writing the same pose again.
  uint64_t restingVersion = resting->transform()->worldVersion();
  uint64_t fallingVersion = falling->transform()->worldVersion();
  h.Step(5);
  EXPECT_EQ(resting->transform()->worldVersion(), restingVersion);
  EXPECT_NE(falling->transform()->worldVersion(), fallingVersion);
}

TEST_F(Bodies3D, ChildCollidersJoinTheBodyAndLeaveWithIt) {
  Floor();
  auto* root = Spawn("root", {0, 5, 0});
  auto* rb = root->AddComponent<Rigidbody>();
  Box("left", {-1, 5, 0}, Vector3(1), root->transform());
  auto* right = Box("right", {1, 5, 0}, Vector3(1), root->transform());
  // Counted without a step: colliders created below an existing body join it as they are added.
  EXPECT_EQ(rb->attachedColliderCount(), 2);
  EXPECT_EQ(right->attachedRigidbody(), rb);
  h.Advance(3);
  // Both halves rest on the floor: the pair is one body.
  EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.05f);
  EXPECT_NEAR(right->transform()->position().y, 0.5f, 0.05f);
  right->set_enabled(false);
  EXPECT_EQ(rb->attachedColliderCount(), 1);
  DestroyImmediate(rb);
  // The collider is already disabled here, yet it must not keep a pointer to the destroyed body.
  EXPECT_EQ(right->attachedRigidbody(), nullptr);
}

TEST(Bodies3DInterpolation, InterpolatedBodiesShowAPoseBetweenSteps) {
  test::HarnessOptions o;
  o.frameSeconds = 0.01;  // two frames per step
  test::Harness fine(o);
  Physics::set_gravity({0, 0, 0});
  auto* rb = Body(Box("b", {0, 0, 0}, Vector3(1)));
  rb->set_interpolation(RigidbodyInterpolation::Interpolate);
  rb->set_velocity({1, 0, 0});
  std::vector<float> xs;
  // At speed 1 a fixed step covers 0.02, so frames of half that length should show moves of about
  // 0.01. The first few are left out of the comparison while interpolation gets going.
  for (int i = 0; i < 8; ++i) {
    fine.Step(1);
    xs.push_back(rb->transform()->position().x);
  }
  // Without interpolation the position would stand still every other frame.
  for (size_t i = 3; i < xs.size(); ++i) EXPECT_GT(xs[i], xs[i - 1]) << i;
}

TEST_F(Bodies3D, BadMassIsRefused) {
  auto* rb = Body(Box("b", {0, 0, 0}, Vector3(1)));
  rb->set_mass(-1);
  // The refused value leaves the earlier mass in place, here the default of 1.
  EXPECT_FLOAT_EQ(rb->mass(), 1);
  EXPECT_TRUE(h.LogContains("Rigidbody mass must be above 0"));
}

}  // namespace
}  // namespace p3dtest
