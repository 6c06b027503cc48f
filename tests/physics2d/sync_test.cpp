// The world hears of transform changes rather than comparing every pose each step: these
// catch moves that could slip past it (a parent moved after the body wrote its pose, a shape
// rescaled twice, bodies inside bodies written back in the wrong order).
#include <functional>

#include "physics_fixture.h"

using namespace p2dtest;

namespace {
class Physics2DSync : public PhysicsTest {};

Rigidbody2D* Drifting(Collider2D* c, Vector2 velocity) {
  auto* rb = Body(c);
  rb->set_gravityScale(0);
  rb->set_velocity(velocity);
  return rb;
}

void ExpectBodyAtTransform(const Rigidbody2D* rb, const std::string& when) {
  Vector3 p = rb->transform()->position();
  EXPECT_NEAR(rb->position().x, p.x, 1e-4f) << when;
  EXPECT_NEAR(rb->position().y, p.y, 1e-4f) << when;
}
}  // namespace

TEST_F(Physics2DSync, AMovingBodyFollowsEveryMoveOfTheObjectsAboveIt) {
  // grand > parent > body, the body moving (so its pose is written back every step).
  auto* grand = Spawn("grand", {0, 0});
  auto* parent = Spawn("parent", {0, 0}, grand->transform());
  auto* rb = Drifting(Box("body", {0, 0}, {1, 1}, parent->transform()), {1, 0});
  struct Move {
    const char* what;
    std::function<void()> apply;
  };
  const Move moves[] = {
      {"grand moved", [&] { grand->transform()->set_position({10, 0, 0}); }},
      {"parent moved", [&] { parent->transform()->set_localPosition({0, 10, 0}); }},
      {"grand moved again", [&] { grand->transform()->set_position({-10, 5, 0}); }},
      {"grand turned", [&] { grand->transform()->set_eulerAngles({0, 0, 90}); }},
      {"parent moved again", [&] { parent->transform()->set_localPosition({3, 0, 0}); }},
  };
  for (const Move& m : moves) {
    h.Step(2);
    // Nothing reads the body's transform between its write-back and the move.
    m.apply();
    Vector3 moved = rb->transform()->position();
    h.Step();
    EXPECT_NEAR(rb->position().x, moved.x + 0.02f, 1e-4f) << m.what;
    EXPECT_NEAR(rb->position().y, moved.y, 1e-4f) << m.what;
    ExpectBodyAtTransform(rb, m.what);
  }
}

TEST_F(Physics2DSync, AChildShapeFollowsEachRescaleOfItsObject) {
  auto* rb = Body(Box("hull", {0, 0}, {1, 1}));
  rb->set_gravityScale(0);
  auto* arm = Spawn("arm", {0, 10}, rb->transform());
  Box("hand", {0, 10}, {1, 1}, arm->transform());
  struct Case {
    float scale;
    Vector2 inside, outside;
  };
  const Case cases[] = {{2, {0.9f, 10}, {1.1f, 10}}, {4, {1.9f, 10}, {2.1f, 10}}, {1, {0.4f, 10}, {0.6f, 10}}};
  for (const Case& c : cases) {
    h.Step();
    arm->transform()->set_localScale({c.scale, c.scale, 1});
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint(c.inside)), "hand") << "scale " << c.scale;
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint(c.outside)), "null") << "scale " << c.scale;
  }
}

TEST_F(Physics2DSync, BodiesInsideBodiesEndWhereTheirBodiesAre) {
  // The inner body registers first, so writing back in registration order would move it
  // after its pose was written.
  auto* stage = Spawn("stage", {0, 0});
  auto* outerBox = Box("outer", {0, 0}, {1, 1}, stage->transform());
  auto* innerBox = Box("inner", {0, 5}, {1, 1}, outerBox->transform());
  auto* inner = Drifting(innerBox, {0, 1});
  auto* outer = Drifting(outerBox, {1, 0});
  for (int i = 0; i < 5; ++i) {
    h.Step();
    ExpectBodyAtTransform(outer, "outer, step " + std::to_string(i));
    ExpectBodyAtTransform(inner, "inner, step " + std::to_string(i));
  }
  EXPECT_NEAR(inner->position().x, 0.0f, 1e-4f);  // bodies move on their own
  EXPECT_NEAR(inner->position().y, 5.1f, 1e-4f);
}
