// Wheel joints with motors, and the target (mouse) joint.
#include "physics_fixture.h"

using namespace p2dtest;

namespace {

class Physics2DJoints : public PhysicsTest {
 protected:
  // A 3 x 0.5 car body with two wheels of radius 0.5 on wheel joints, on a long floor.
  void Car() {
    Box("floor", {0, -0.5f}, {200, 1});
    auto* hull = Box("car", {0, 1.2f}, {3, 0.5f});
    car = Body(hull);
    car->set_mass(5);  // heavy enough not to rear up under the motors' torque
    for (float x : {-1.0f, 1.0f}) {
      auto* w = Circle(x < 0 ? "rear" : "front", {x, 0.5f}, 0.5f);
      w->set_sharedMaterial(std::make_shared<PhysicsMaterial2D>("tyre", 1.0f, 0.0f));
      auto* wb = Body(w);
      auto* j = hull->gameObject()->AddComponent<WheelJoint2D>();
      j->set_connectedBody(wb);
      j->set_anchor({x, -0.7f});  // the wheel's centre in the car's space
      (x < 0 ? rear : front) = j;
      (x < 0 ? rearWheel : frontWheel) = wb;
    }
    h.Step(25);  // settle on the springs
  }
  Rigidbody2D *car = nullptr, *rearWheel = nullptr, *frontWheel = nullptr;
  WheelJoint2D *rear = nullptr, *front = nullptr;
};

TEST_F(Physics2DJoints, WheelsStayOnTheirAxlesAndTheCarRestsOnThem) {
  Car();
  EXPECT_NEAR(rearWheel->position().x, -1.0f, 0.05f);
  EXPECT_NEAR(frontWheel->position().x, 1.0f, 0.05f);
  EXPECT_NEAR(rearWheel->position().y, 0.5f, 0.05f);
  EXPECT_GT(car->position().y, 0.9f);
  EXPECT_LT(car->position().y, 1.2f);  // down a little on the springs
  // Configured from the anchor: the wheel's centre.
  EXPECT_NEAR(glm::length(rear->connectedAnchor()), 0.0f, 1e-5f);
  EXPECT_EQ(rear->connectedBody(), rearWheel);
  EXPECT_EQ(rear->attachedRigidbody(), car);
  EXPECT_FALSE(rear->useMotor());
}

TEST_F(Physics2DJoints, MotorIsACopyThatTakesEffectWhenGivenBack) {
  Car();
  JointMotor2D m = rear->motor();
  m.motorSpeed = -720;
  EXPECT_EQ(rear->motor().motorSpeed, 0.0f);  // only the copy changed
  h.Step(10);
  EXPECT_NEAR(car->position().x, 0.0f, 0.01f);
  rear->set_motor(m);
  front->set_motor(rear->motor());
  EXPECT_TRUE(rear->useMotor());
  EXPECT_EQ(front->motor().motorSpeed, -720.0f);
  h.Advance(1.0);
  // A negative speed turns the wheels clockwise: the car drives to the right, the wheels
  // turning at about the motor's speed.
  EXPECT_GT(car->position().x, 2.0f);
  EXPECT_NEAR(rearWheel->angularVelocity(), -720.0f, 40.0f);
  EXPECT_NEAR(rear->jointSpeed(), -720.0f, 40.0f);
  m.motorSpeed = 720;
  rear->set_motor(m);
  front->set_motor(m);
  float x = car->position().x;
  h.Advance(3.0);
  EXPECT_LT(car->position().x, x - 1.0f);
  // Switching the motor off lets the wheels roll free.
  rear->set_useMotor(false);
  front->set_useMotor(false);
  EXPECT_FALSE(rear->useMotor());
  EXPECT_EQ(rear->motor().motorSpeed, 720.0f);
}

TEST_F(Physics2DJoints, AJointWithoutABodyWarnsAndABodyGoneTakesItsJointsAlong) {
  auto* lone = Spawn("lone", {0, 0})->AddComponent<WheelJoint2D>();
  EXPECT_TRUE(h.LogContains("needs a Rigidbody2D"));
  lone->set_motor({100, 10});  // harmless without a joint
  EXPECT_EQ(lone->jointSpeed(), 0.0f);
  // The body arriving later makes the joint. Tied to the world, the motor turns the body the
  // other way round.
  lone->gameObject()->AddComponent<CircleCollider2D>();
  auto* late = lone->gameObject()->AddComponent<Rigidbody2D>();
  late->set_gravityScale(0);
  h.Step(10);
  EXPECT_NEAR(late->angularVelocity(), -100.0f, 1.0f);
  DestroyImmediate(lone->gameObject());
  Car();
  DestroyImmediate(rearWheel->gameObject());
  EXPECT_EQ(rear->connectedBody(), nullptr);
  rear->set_motor({-100, 100});
  h.Step(5);
  EXPECT_EQ(rear->jointSpeed(), 0.0f);
}

TEST_F(Physics2DJoints, TargetJointPullsTheAnchorToTheTarget) {
  auto* ball = Circle("ball", {0, 0}, 0.5f);
  auto* rb = Body(ball);
  auto* j = ball->gameObject()->AddComponent<TargetJoint2D>();
  EXPECT_EQ(j->target(), Vector2(0, 0));  // until set, where the anchor is
  EXPECT_EQ(j->frequency(), 5.0f);
  EXPECT_EQ(j->dampingRatio(), 1.0f);
  h.Step(10);
  EXPECT_NEAR(rb->position().y, 0.0f, 0.02f);  // held where it was grabbed despite gravity
  j->set_target({3, 2});
  h.Advance(2.0);
  EXPECT_NEAR(glm::distance(rb->position(), Vector2(3, 2)), 0.0f, 0.05f);
  // Grabbed off-centre: that point goes to the target and the ball hangs below it.
  j->set_anchor({0.5f, 0});
  EXPECT_EQ(j->target(), Vector2(3, 2));
  h.Advance(3.0);
  Vector2 anchorWorld(ball->transform()->TransformPoint({0.5f, 0, 0}));
  EXPECT_NEAR(glm::distance(anchorWorld, Vector2(3, 2)), 0.0f, 0.05f);
  EXPECT_NEAR(glm::distance(rb->position(), Vector2(3, 2)), 0.5f, 0.05f);  // swinging below it
  EXPECT_LT(rb->position().y, 1.9f);
  // Too weak to hold the body up: it falls.
  j->set_maxForce(1);
  h.Advance(1.0);
  EXPECT_LT(rb->position().y, -1.0f);
  // Gone, the body falls freely.
  DestroyImmediate(j);
  rb->set_velocity({0, 0});
  float y = rb->position().y;
  h.Step(10);
  EXPECT_LT(rb->position().y, y - 0.2f);
}

}  // namespace
