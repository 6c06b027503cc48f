// The flight from the start point to a target along an arc.
#include <gtest/gtest.h>

#include "templates/a2b_trail/A2BTrail.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::MavoBase::GameTemplates::Helper_::A2BTrail::Scripts::A2BTrail;

namespace {

// Sends a coin with an A2BTrail from one transform to another and reads its place at chosen
// moments of the harness clock; a separate table checks Vec3::Slerp on its own. SetUp gives the
// flyer its start point, and each test then calls MoveTo, advances time and looks at the coin.
// Start (4, 0, 0) and target (0, 4, 0) both lie 4 from the origin, so an arc keeps that length,
// while the middle of the straight line would be only 2.83 away.
class Flight : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* panel = GameObject::Create("Panel");
    // The coin is created at the root, so ending up last under the panel, after this sibling and
    // the start point, shows that MoveTo moved it there.
    GameObject::Create("Other", panel->transform());
    from = GameObject::Create("From", panel->transform())->transform();
    from->set_position({4, 0, 0});
    from->set_rotation(Quat::Euler(0, 0, 30));
    target = GameObject::Create("Target")->transform();
    target->set_position({0, 4, 0});
    flyer = GameObject::Create("Coin")->AddComponent<A2BTrail>();
    flyer->SetFromTransform(from);
  }
  test::Harness h;
  Transform* from = nullptr;
  Transform* target = nullptr;
  A2BTrail* flyer = nullptr;
};

TEST_F(Flight, LeavesFromTheStartPointAmongItsSiblingsAndArcsToTheTarget) {
  flyer->MoveTo(target);
  Transform* t = flyer->transform();
  EXPECT_EQ(t->parent(), from->parent());
  EXPECT_EQ(t->GetSiblingIndex(), t->parent()->childCount() - 1);
  EXPECT_NEAR(Quat::EulerAngles(t->rotation()).z, 30, 1e-3f);
  // Halfway (in time) on the arc: the length stays 4, the direction turns by 45 degrees.
  h.Advance(0.5 - h.frameSeconds() / 2);
  Vector3 p = t->position();
  EXPECT_NEAR(glm::length(p), 4, 1e-3f) << "an arc about the origin, not the straight line";
  float angle = std::atan2(p.y, p.x) * Mathf::Rad2Deg;
  EXPECT_NEAR(angle, 45, 2);
  // The target moving on is not followed.
  target->set_position({-9, -9, 0});
  // Together with the first half this makes about 1.1 s, just past the end of the one second
  // flight.
  h.Advance(0.6);
  EXPECT_NEAR(t->position().x, 0, 1e-4f);
  EXPECT_NEAR(t->position().y, 4, 1e-4f);
  EXPECT_FALSE(flyer->IsFlying());
}

TEST_F(Flight, ANewFlightReplacesTheOneUnderWay) {
  flyer->MoveTo(target);
  h.Advance(0.3);
  auto* second = GameObject::Create("Second")->transform();
  second->set_position({-4, 0, 0});
  flyer->MoveTo(second);
  EXPECT_NEAR(flyer->transform()->position().x, 4, 0.2f) << "back at the start";
  // Longer than a whole flight counted from the second MoveTo; a first flight still running would
  // pull the coin towards (0, 4, 0).
  h.Advance(1.2);
  EXPECT_NEAR(flyer->transform()->position().x, -4, 1e-4f);
  EXPECT_NEAR(flyer->transform()->position().y, 0, 1e-4f);
}

TEST_F(Flight, WithoutAStartPointNothingMoves) {
  // Takes back the start point given in SetUp, so MoveTo has to leave the coin where it is and log
  // why.
  flyer->SetFromTransform(nullptr);
  flyer->transform()->set_position({1, 1, 1});
  flyer->MoveTo(target);
  h.Advance(1.2);
  EXPECT_EQ(flyer->transform()->position(), Vector3(1, 1, 1));
  EXPECT_TRUE(h.LogContains("no start point"));
}

TEST(VectorSlerp, TurnsTheDirectionAndBlendsTheLength) {
  struct Case {
    const char* what;
    Vector3 a, b;
    float t;
    Vector3 want;
  };
  // In the first case the lengths 2 and 4 blend to 3 and the direction stops at 45 degrees, which
  // gives about (2.12, 2.12, 0).
  for (const Case& c : {Case{"quarter turn halfway", {2, 0, 0}, {0, 4, 0}, 0.5f, Vector3(0.7071068f, 0.7071068f, 0) * 3.0f},
                        Case{"ends", {2, 0, 0}, {0, 4, 0}, 1, {0, 4, 0}},
                        Case{"same direction", {1, 0, 0}, {3, 0, 0}, 0.5f, {2, 0, 0}},
                        Case{"from zero", {0, 0, 0}, {0, 2, 0}, 0.25f, {0, 0.5f, 0}},
                        Case{"opposite", {1, 0, 0}, {-1, 0, 0}, 0.5f, {0, 0, 0}},
                        Case{"held to 0..1", {2, 0, 0}, {0, 4, 0}, 1.5f, {0, 4, 0}}}) {
    Vector3 got = Vec3::Slerp(c.a, c.b, c.t);
    // A half turn may go round either way, so the wanted vector is not used here: only the length
    // 1 and the right angle to x are fixed.
    if (std::string(c.what) == "opposite") {
      EXPECT_NEAR(glm::length(got), 1, 1e-4f) << c.what;
      EXPECT_NEAR(got.x, 0, 1e-4f) << c.what;
      continue;
    }
    EXPECT_NEAR(got.x, c.want.x, 1e-4f) << c.what;
    EXPECT_NEAR(got.y, c.want.y, 1e-4f) << c.what;
    EXPECT_NEAR(got.z, c.want.z, 1e-4f) << c.what;
  }
}

}  // namespace
