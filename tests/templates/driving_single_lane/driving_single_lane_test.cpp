// Driving single lane: the motor speed the buttons give on the ground (and not in the air), the
// finish, the wheel pictures; the spawner's row of copies ahead of its target.
#include <gtest/gtest.h>

#include <cmath>

#include "templates/driving_single_lane/DSLManager.h"
#include "templates/driving_single_lane/InfiniteObjectSpawner.h"
#include "engine/core/time.h"
#include "engine/physics2d/physics2d.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace DSL = game::MavoBase::GameTemplates::DrivingSingleLane;

namespace {

// A layer index, as set_layer takes it. The manager's _groundLayer is a bit mask instead, so the
// tests below store 1 << GroundLayer() there.
int GroundLayer() { return LayerMask::NameToLayer("Ground"); }

// Builds a drivable vehicle from physics parts and counts finishes through a listener, so a test
// can tell one completion from several.
class DrivingSingleLane : public ::testing::Test {
 protected:
  // Flat ground along y = 0 and a two-wheeled vehicle whose wheels stand on it (or `lift` above).
  DSL::DSLManager* MakeVehicle(float lift = 0.0f, float endX = 1000.0f) {
    auto* ground = GameObject::Create("Ground");
    ground->set_layer(GroundLayer());
    // The box is 1 high and centred at -0.5, which puts its top face at y = 0.
    ground->transform()->set_position({0, -0.5f, 0});
    ground->AddComponent<BoxCollider2D>()->set_size({4000, 1});
    auto* body = GameObject::Create("Body");
    body->transform()->set_position({0, 0.9f + lift, 0});
    body->AddComponent<Rigidbody2D>();
    body->AddComponent<BoxCollider2D>()->set_size({2.0f, 0.5f});
    auto wheel = [&](const char* name, float x) {
      auto* w = GameObject::Create(name);
      // Centre height equals the 0.4 radius, so at zero lift the wheel just touches the ground
      // without overlapping it.
      w->transform()->set_position({x, 0.4f + lift, 0});
      w->AddComponent<Rigidbody2D>();
      w->AddComponent<CircleCollider2D>()->set_radius(0.4f);
      return w;
    };
    GameObject* rear = wheel("Rear", -0.8f);
    GameObject* front = wheel("Front", 0.8f);
    auto joint = [&](GameObject* w) {
      auto* j = body->AddComponent<WheelJoint2D>();
      // The anchor is in the body's local space: the wheel centre at 0.4 + lift less the body at
      // 0.9 + lift gives -0.5 whatever the lift. The wheel's world x can be used as it is because
      // the body stands at x = 0.
      j->set_anchor({w->transform()->position().x, -0.5f});
      j->set_connectedBody(w->GetComponent<Rigidbody2D>());
      j->set_motor({0.0f, 10000.0f});
      return j;
    };
    auto* g = GameObject::Create("Drive");
    // Held inactive while its fields are filled, so the manager does not wake with empty joints
    // and wheels; it is switched on at the end.
    g->SetActive(false);
    auto* m = g->AddComponent<DSL::DSLManager>();
    m->_rearWheelJoint = joint(rear);
    m->_frontWheelJoint = joint(front);
    m->_rearWheel = rear->transform();
    m->_frontWheel = front->transform();
    m->_rearWheelCollider = rear->GetComponent<CircleCollider2D>();
    m->_rearWheelGraphics = GameObject::Create("RearPicture")->transform();
    m->_frontWheelGraphics = GameObject::Create("FrontPicture")->transform();
    m->_groundLayer = 1 << GroundLayer();
    m->_endX = endX;
    m->OnGameComplete.AddListener([this] { ++completions; });
    g->SetActive(true);
    // One frame runs with everything wired before a test presses a button.
    h.Step();
    return m;
  }
  test::Harness h;
  int completions = 0;
};

// Pressed, the speed changes by 800 a second, so the limit of 800 is reached after one second;
// released, it falls back by 600 a second.
TEST_F(DrivingSingleLane, ButtonsOnTheGroundRunTheMotorUpToItsLimitAndReleasedItRunsDownToRest) {
  DSL::DSLManager* m = MakeVehicle();
  h.Advance(0.5);  // settled on its wheels
  m->MoveRight();
  h.Advance(1.0);
  EXPECT_FLOAT_EQ(m->MotorSpeed(), -800.0f) << "right drives with negative speeds, up to the limit";
  EXPECT_FLOAT_EQ(m->_frontWheelJoint->motor().motorSpeed, -800.0f) << "both wheels drive alike";
  h.Advance(1.0);
  EXPECT_FLOAT_EQ(m->MotorSpeed(), -800.0f);
  EXPECT_GT(m->Vehicle()->position().x, 2.0f) << "and the vehicle goes right";
  m->Stop();
  h.Advance(0.5);
  // Half a second at 600 takes 300 off: -800 becomes -500. The tolerance of 15 is 0.025 s of that
  // change, room for a frame or so of timing.
  EXPECT_NEAR(m->MotorSpeed(), -500.0f, 15.0f) << "600 a second back toward zero";
  // The remaining 500 needs about 0.83 s, so one second is enough to arrive at exactly zero, and
  // the later check shows that it stays there.
  h.Advance(1.0);
  EXPECT_EQ(m->MotorSpeed(), 0.0f) << "at rest, not rocking about zero";
  h.Advance(0.3);
  EXPECT_EQ(m->MotorSpeed(), 0.0f);
  m->MoveLeft();
  h.Advance(0.5);
  EXPECT_NEAR(m->MotorSpeed(), 400.0f, 15.0f) << "left drives the other way";
}

// The press is made once, in the air, and stays in force: the motor starts on landing without a
// second press.
TEST_F(DrivingSingleLane, AButtonInTheAirChangesNothingUntilTheRearWheelLands) {
  DSL::DSLManager* m = MakeVehicle(3.0f);
  m->MoveRight();
  h.Advance(0.3);
  EXPECT_EQ(m->MotorSpeed(), 0.0f) << "still falling";
  ASSERT_TRUE(h.StepUntil([&] { return m->MotorSpeed() != 0.0f; }, 3));
  // A wheel resting on the ground has its centre at 0.4, so 0.6 leaves 0.2 of slack for the moment
  // of contact.
  EXPECT_LT(m->_rearWheel->position().y, 0.6f) << "only once down";
}

TEST_F(DrivingSingleLane, TheFinishIsRaisedOnceAndThenTheButtonsDoNothing) {
  DSL::DSLManager* m = MakeVehicle(0.0f, 4.0f);
  h.Advance(0.3);
  m->MoveRight();
  ASSERT_TRUE(h.StepUntil([&] { return completions > 0; }, 10));
  EXPECT_GT(m->Vehicle()->position().x, 3.0f);
  EXPECT_TRUE(m->GameOver());
  EXPECT_EQ(m->HorizontalAxisValue, 0);
  m->MoveRight();
  EXPECT_EQ(m->HorizontalAxisValue, 0);
  m->MoveLeft();
  EXPECT_EQ(m->HorizontalAxisValue, 0);
  // Running down from the full 800 at 600 a second takes about 1.34 s. Three seconds cover that
  // and give a second completion time to show itself.
  h.Advance(3.0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(m->MotorSpeed(), 0.0f) << "the motor ran down";
}

TEST_F(DrivingSingleLane, TheWheelPicturesRideOnTheWheelsTurningClockwiseGoingRight) {
  DSL::DSLManager* m = MakeVehicle();
  h.Advance(0.3);
  m->MoveRight();
  h.Advance(1.0);
  Transform* picture = m->_rearWheelGraphics.get();
  EXPECT_NEAR(picture->position().x, m->_rearWheel->position().x, 1e-4f);
  EXPECT_NEAR(picture->position().y, m->_rearWheel->position().y, 1e-4f);
  // Position and angle are both read before the step, so the two differences below cover the same
  // single frame.
  const float x0 = picture->position().x;
  const float a0 = picture->localEulerAngles().z;
  h.Step();
  const float dx = picture->position().x - x0;
  ASSERT_GT(dx, 0.0f);
  // Euler angles wrap at a full turn, so the raw difference can be off by 360. From 2 to 355 it
  // reads 353, which the correction below turns into the real -7.
  float turned = picture->localEulerAngles().z - a0;
  if (turned > 180) turned -= 360;
  if (turned < -180) turned += 360;
  // The picture turns 90 degrees for each unit travelled, negative being clockwise: 0.1 to the
  // right gives -9.
  EXPECT_NEAR(turned, -dx * 90.0f, 0.05f);
  EXPECT_NEAR(m->_frontWheelGraphics->localEulerAngles().z, picture->localEulerAngles().z, 1e-3f)
      << "both turn by the rear's distance";
}

// Five minutes on a road the spawner lays ahead and takes up behind: the world holds as much
// after five minutes as after one (the coarser frames keep it quick; physics keeps its own step).
TEST(DrivingSingleLaneLongRide, TheRoadLaidAheadAndTakenUpBehindDoesNotGrow) {
  test::Harness h(test::HarnessOptions{0.05});
  auto* body = GameObject::Create("Body");
  body->transform()->set_position({0, 1.0f, 0});
  body->AddComponent<Rigidbody2D>();
  body->AddComponent<BoxCollider2D>()->set_size({2.0f, 0.5f});
  auto* g = GameObject::Create("Drive");
  g->SetActive(false);
  auto* m = g->AddComponent<DSL::DSLManager>();
  for (float x : {-0.8f, 0.8f}) {
    auto* w = GameObject::Create("Wheel");
    w->transform()->set_position({x, 0.45f, 0});
    w->AddComponent<Rigidbody2D>();
    w->AddComponent<CircleCollider2D>()->set_radius(0.4f);
    auto* j = body->AddComponent<WheelJoint2D>();
    // The wheel at 0.45 less the body at 1.0 gives the local anchor height of -0.55.
    j->set_anchor({x, -0.55f});
    j->set_connectedBody(w->GetComponent<Rigidbody2D>());
    (x < 0 ? m->_rearWheelJoint : m->_frontWheelJoint) = j;
    if (x < 0) m->_rearWheelCollider = w->GetComponent<CircleCollider2D>();
  }
  m->_groundLayer = 1 << GroundLayer();
  // Far beyond what the ride can cover, so the finish does not stop the motor halfway.
  m->_endX = 1e6f;
  auto* road = g->AddComponent<DSL::InfiniteObjectSpawner>();
  road->_objectToSpawn = Prefab("Stretch", [] {
    auto* s = GameObject::Create("Stretch");
    s->set_layer(GroundLayer());
    // A stretch is 10.1 wide but laid every 10, so neighbours overlap by 0.1 and leave no gap at
    // the joins. The middle point makes a low hump 0.3 high.
    s->AddComponent<EdgeCollider2D>()->set_points({{-5.05f, 0}, {0, 0.3f}, {5.05f, 0}});
    return s;
  });
  // The first copy lands one step past this, at -10, so road also lies behind the vehicle, which
  // starts at 0.
  road->_startPosition = {-20, 0, 0};
  road->_deltaPosition = {10, 0, 0};
  road->_targetObject = body->transform();
  road->_distanceToSpawn = 30;
  road->_distanceToDestroy = 25;
  g->SetActive(true);
  h.Advance(0.5);
  m->MoveRight();
  h.Advance(60);
  // Counted after a minute, when the row has reached its full length; an earlier count would be
  // too low to compare with.
  const size_t atOne = FindObjectsOfType<Transform>().size();
  const float x = body->transform()->position().x;
  EXPECT_GT(x, 100.0f);
  h.Advance(240);
  EXPECT_GT(body->transform()->position().x, x + 400) << "still on the road";
  // A vehicle that had dropped through a missing stretch would be below zero by now.
  EXPECT_GT(body->transform()->position().y, 0.0f);
  EXPECT_LE(FindObjectsOfType<Transform>().size(), atOne + 1) << "one stretch more or less at the moment of counting";
  // From 30 ahead to 25 behind is a span of 55, which holds at most six places 10 apart.
  EXPECT_LE(road->SpawnedObjects().size(), 6u);
}

class Spawner : public ::testing::Test {
 protected:
  DSL::InfiniteObjectSpawner* Make() {
    target = GameObject::Create("Target")->transform();
    auto* g = GameObject::Create("Spawner");
    g->SetActive(false);
    auto* s = g->AddComponent<DSL::InfiniteObjectSpawner>();
    s->_objectToSpawn = Prefab("Piece", [] { return GameObject::Create("Piece"); });
    s->_startPosition = {0, 0, 0};
    s->_deltaPosition = {10, 0, 0};
    s->_distanceToSpawn = 30;
    s->_distanceToDestroy = 25;
    s->_targetObject = target;
    g->SetActive(true);
    return s;
  }
  // Positions in the spawner's own order, oldest copy first, so front() is the rearmost and back()
  // the one furthest ahead.
  std::vector<float> Xs(const DSL::InfiniteObjectSpawner* s) const {
    std::vector<float> out;
    for (const auto& g : s->SpawnedObjects()) out.push_back(g->transform()->position().x);
    return out;
  }
  test::Harness h;
  Transform* target = nullptr;
};

TEST_F(Spawner, ARowOfCopiesKeepsUpToItsReachAheadAndGoesBehind) {
  DSL::InfiniteObjectSpawner* s = Make();
  h.Step();
  EXPECT_EQ(Xs(s), (std::vector<float>{10})) << "one a frame, the first one step past the start";
  h.Step(5);
  EXPECT_EQ(Xs(s), (std::vector<float>{10, 20})) << "30 away is not nearer than 30";
  // A target moving right: copies keep about 30 ahead of it, one every 10, none left far behind.
  size_t most = 0;
  // At 0.5 a frame the target needs 20 frames for one spacing of 10, so a single copy a frame
  // keeps up easily.
  for (int i = 0; i < 600; ++i) {
    target->Translate({0.5f, 0, 0});
    h.Step();
    const std::vector<float> xs = Xs(s);
    most = std::max(most, xs.size());
    ASSERT_LE(xs.back() - target->position().x, 30.0f);
    // The next place, 10 beyond the last copy, is still at least 30 away, so the last copy is
    // about 20 or more ahead; 19 leaves a margin.
    ASSERT_GT(xs.back() - target->position().x, 19.0f);
    ASSERT_GT(xs.front() - target->position().x, -25.5f);
    for (size_t k = 1; k < xs.size(); ++k) ASSERT_FLOAT_EQ(xs[k] - xs[k - 1], 10.0f);
  }
  EXPECT_LE(most, 6u) << "the row does not grow";
  // The 2 are the target and the spawner itself. An equal count shows that no copy taken off the
  // list is left in the world.
  EXPECT_EQ(static_cast<int>(FindObjectsOfType<Transform>().size()), static_cast<int>(s->SpawnedObjects().size()) + 2);
  // Copies are hidden while the spawner is off, and go with it.
  Ref<GameObject> first = s->SpawnedObjects().front();
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(first->activeSelf());
  s->gameObject()->SetActive(true);
  EXPECT_TRUE(first->activeSelf());
  Destroy(s->gameObject());
  // Destruction takes effect with the frame, so the reference is tested after a step; it reads as
  // false once its object is gone.
  h.Step();
  EXPECT_FALSE(first);
}

// Distance to the next place counts in both directions, so a place far behind the target is not
// filled either.
TEST_F(Spawner, ATargetThatJumpsFarGetsOneCopyAFrameAndLosesOneAFrame) {
  DSL::InfiniteObjectSpawner* s = Make();
  h.Step(3);
  ASSERT_EQ(s->SpawnedObjects().size(), 2u);
  target->set_position({100, 0, 0});
  h.Step();
  // The next place (30) is 70 from the target: nothing new; the oldest (10) is 90 behind: it goes.
  EXPECT_EQ(Xs(s), (std::vector<float>{20}));
  h.Step();
  EXPECT_TRUE(s->SpawnedObjects().empty());
  // The next place is still 30, now 5 from the target, so it is filled at once. The removed copies
  // at 10 and 20 are not laid again, because the row only moves forward.
  target->set_position({25, 0, 0});
  h.Step();
  EXPECT_EQ(Xs(s), (std::vector<float>{30})) << "picks up the row where it left off";
}

}  // namespace
