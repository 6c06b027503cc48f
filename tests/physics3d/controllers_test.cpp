#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/physics3d/controllers.h"
#include "physics_fixture.h"

namespace p3dtest {
namespace {

using Controllers3D = PhysicsTest;

// A 2 m tall character with its feet at `feet`.
CharacterController* Character(Vector3 feet) {
  auto* g = Spawn("Runner", feet);
  auto* cc = g->AddComponent<CharacterController>();
  cc->radius = 0.4f;
  cc->height = 2;
  cc->center = {0, 1, 0};
  return cc;
}

// Moves the character by `perStep` plus gravity each frame for `frames` frames.
void Walk(test::Harness& h, CharacterController* cc, Vector3 perStep, int frames) {
  float fall = 0;
  for (int i = 0; i < frames; ++i) {
    if (cc->isGrounded() && fall < 0) fall = 0;
    fall += -9.81f * 0.02f;
    cc->Move(perStep + Vector3(0, fall * 0.02f, 0));
    h.Step(1);
  }
}

TEST_F(Controllers3D, TheCharacterStandsOnTheFloorAndFallsOffItsEdge) {
  Floor();
  auto* cc = Character({0, 1, 0});
  Walk(h, cc, Vector3(0.0f), 40);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->transform()->position().y, 0, 0.05f);
  EXPECT_TRUE(cc->collisionFlags() & CollisionFlags::Below);
  // Off the floor's edge (x = 10) it falls.
  Walk(h, cc, {0.2f, 0, 0}, 80);
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_LT(cc->transform()->position().y, -1);
}

TEST_F(Controllers3D, StepsAndSlopesWithinTheLimitsAreClimbed) {
  struct Case {
    const char* name;
    float stepHeight;  // a block in the way; 0 for a ramp
    float rampDegrees;
    bool passes;
  };
  const Case cases[] = {
      {"low step", 0.25f, 0, true},
      {"high step", 0.6f, 0, false},
      {"gentle ramp", 0, 25, true},
      {"steep ramp", 0, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness fresh(OneStepPerFrame());
    Floor();
    GameObject* obstacle;
    if (c.stepHeight > 0) {
      obstacle = Box("Step", {0, c.stepHeight / 2, 3}, {6, c.stepHeight, 2})->gameObject();
    } else {
      // A plank 6 long whose low end is at z = 2.
      float a = c.rampDegrees * Mathf::Deg2Rad;
      obstacle = Box("Ramp", {0, 3 * std::sin(a) - 0.05f, 2 + 3 * std::cos(a)}, {6, 0.1f, 6})->gameObject();
      obstacle->transform()->set_rotation(Quat::AngleAxis(-c.rampDegrees, {1, 0, 0}));
    }
    auto* cc = Character({0, 0.05f, 0});
    Walk(fresh, cc, {0, 0, 0.05f}, 80);  // 4 m towards +z
    float z = cc->transform()->position().z;
    if (c.passes) {
      EXPECT_GT(z, 3.0f);
      EXPECT_GT(cc->transform()->position().y, 0.2f);
    } else {
      EXPECT_LT(z, 2.1f);
      EXPECT_NEAR(cc->transform()->position().y, 0, 0.1f);
    }
  }
}

TEST_F(Controllers3D, WallsStopTheCharacterAndItSlidesAlongThem) {
  Floor();
  Box("Wall", {0, 1, 3}, {10, 2, 1});
  auto* cc = Character({0, 0, 0});
  Walk(h, cc, {0.03f, 0, 0.05f}, 60);  // diagonally into the wall
  Vector3 p = cc->transform()->position();
  EXPECT_LT(p.z, 2.5f - 0.4f + 0.01f);
  EXPECT_GT(p.z, 2.0f);
  EXPECT_GT(p.x, 1.5f);  // kept going along it
  EXPECT_TRUE(cc->collisionFlags() & CollisionFlags::Sides);
}

TEST_F(Controllers3D, TriggersAndTheCharactersOwnCollidersDoNotBlockIt) {
  Floor();
  auto* zone = Box("Zone", {0, 1, 2}, {4, 2, 1});
  zone->set_isTrigger(true);
  auto* cc = Character({0, 0, 0});
  auto* own = cc->gameObject()->AddComponent<CapsuleCollider>();
  own->set_center({0, 1, 0});
  Walk(h, cc, {0, 0, 0.05f}, 80);
  EXPECT_GT(cc->transform()->position().z, 3.5f);
}

CarController* Car(Vector3 at) {
  auto* g = Spawn("Car", at);
  g->AddComponent<BoxCollider>()->set_size({1.6f, 0.5f, 3});
  auto* rb = g->AddComponent<Rigidbody>();
  rb->set_mass(800);
  auto* car = g->AddComponent<CarController>();
  std::vector<WheelSettings> wheels;
  for (int i = 0; i < 4; ++i) {
    WheelSettings w;
    w.localPosition = {i % 2 ? 0.8f : -0.8f, -0.2f, i < 2 ? 1.1f : -1.1f};
    w.steers = i < 2;
    w.driven = true;
    w.suspensionStiffness = 40;
    wheels.push_back(w);
  }
  car->set_wheels(wheels);
  car->motorForce = 1500;
  car->maxSpeed = 6;
  return car;
}

TEST_F(Controllers3D, TheCarSitsOnItsWheelsDrivesAndSteers) {
  Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
  auto* car = Car({0, 1, 0});
  h.Advance(2);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(car->IsWheelGrounded(i)) << i;
  float rest = car->transform()->position().y;
  EXPECT_GT(rest, 0.3f);  // held up by the suspension, not lying on the ground
  car->motor = 1;
  h.Advance(4);
  EXPECT_GT(car->transform()->position().z, 5);
  EXPECT_NEAR(car->forwardSpeed(), 6, 1.0f);  // held at the top speed
  // A boost raises the top speed.
  car->boost = 2;
  h.Advance(3);
  EXPECT_GT(car->forwardSpeed(), 8);
  car->boost = 1;
  // Steering right turns the heading towards +x.
  car->steering = 1;
  h.Advance(1);
  EXPECT_GT(car->transform()->forward().x, 0.2f);
  // Reverse: the speed along its heading goes below zero.
  car->steering = 0;
  car->motor = -1;
  h.Advance(5);
  EXPECT_LT(car->forwardSpeed(), 0);
}

TEST_F(Controllers3D, ACarWithoutABodyStandsStillAndSaysWhy) {
  auto* g = Spawn("Cart", {0, 0, 0});
  auto* car = g->AddComponent<CarController>();
  car->set_wheels({WheelSettings{}});
  car->motor = 1;
  h.Step(2);
  EXPECT_TRUE(h.LogContains("CarController on Cart needs a dynamic Rigidbody"));
  EXPECT_EQ(g->transform()->position(), Vector3(0.0f));
}

}  // namespace
}  // namespace p3dtest
