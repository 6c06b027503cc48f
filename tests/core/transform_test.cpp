#include <gtest/gtest.h>

#include "engine/testing/harness.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class Transforms : public ::testing::Test {
 protected:
  test::Harness h;
};
}  // namespace

TEST(EulerAngles, RoundTripAndRange) {
  struct Case {
    Vector3 in, out;
  };
  std::vector<Case> cases = {
      {{0, 0, 0}, {0, 0, 0}},      {{0, 90, 0}, {0, 90, 0}},        {{0, 0, -30}, {0, 0, 330}},
      {{10, 20, 30}, {10, 20, 30}}, {{-45, 0, 0}, {315, 0, 0}},     {{0, 370, 0}, {0, 10, 0}},
      {{30, 200, 100}, {30, 200, 100}},
  };
  for (auto& c : cases) {
    Vector3 e = Quat::EulerAngles(Quat::Euler(c.in));
    ExpectNear(e, c.out, 1e-3f);
    for (float v : {e.x, e.y, e.z}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LT(v, 360.0f);
    }
  }
}

TEST(EulerAngles, AppliedZThenXThenY) {
  // Yaw is outermost: a 90 degree yaw after a 90 degree pitch points forward down to the right.
  Quaternion q = Quat::Euler(90, 90, 0);
  ExpectNear(q * Vector3(0, 0, 1), {0, -1, 0});
  ExpectNear(Quat::Euler(0, 90, 0) * Vector3(0, 0, 1), {1, 0, 0});
  ExpectNear(Quat::Euler(0, 0, 90) * Vector3(1, 0, 0), {0, 1, 0});
}

TEST_F(Transforms, WorldAndLocalThroughAHierarchy) {
  auto* p = GameObject::Create("p");
  auto* c = GameObject::Create("c", p->transform());
  p->transform()->set_position({1, 2, 3});
  p->transform()->set_localScale({2, 2, 2});
  p->transform()->set_eulerAngles({0, 0, 90});
  c->transform()->set_localPosition({1, 0, 0});
  ExpectNear(c->transform()->position(), {1, 4, 3});
  ExpectNear(p->transform()->InverseTransformPoint(c->transform()->position()), {1, 0, 0});
  ExpectNear(c->transform()->lossyScale(), {2, 2, 2});
  ExpectNear(c->transform()->eulerAngles(), {0, 0, 90});
  ExpectNear(p->transform()->TransformDirection({1, 0, 0}), {0, 1, 0});

  c->transform()->set_position({0, 0, 0});
  ExpectNear(c->transform()->localPosition(), {-1, 0.5f, -1.5f});
}

TEST_F(Transforms, SetParentKeepsWorldPoseOrLocalValues) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  a->transform()->set_position({5, 0, 0});
  a->transform()->set_localScale({2, 2, 1});
  b->transform()->set_position({1, 1, 0});
  b->transform()->SetParent(a->transform(), true);
  ExpectNear(b->transform()->position(), {1, 1, 0});
  ExpectNear(b->transform()->localPosition(), {-2, 0.5f, 0});
  ExpectNear(b->transform()->localScale(), {0.5f, 0.5f, 1});

  auto* c = GameObject::Create("c");
  c->transform()->set_localPosition({1, 1, 0});
  c->transform()->SetParent(a->transform(), false);
  ExpectNear(c->transform()->position(), {7, 2, 0});
  EXPECT_EQ(c->transform()->GetSiblingIndex(), 1);
  c->transform()->SetAsFirstSibling();
  EXPECT_EQ(a->transform()->GetChild(0), c->transform());
  EXPECT_EQ(c->transform()->HierarchyPath(), "a/c");

  // Refused: a parent below itself.
  a->transform()->SetParent(c->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_TRUE(h.LogContains("child of itself"));
}

TEST_F(Transforms, ZeroScaleDoesNotBlowUpInversions) {
  auto* p = GameObject::Create("p");
  p->transform()->set_localScale({1, 1, 0});
  auto* c = GameObject::Create("c", p->transform());
  Vector3 local = p->transform()->InverseTransformPoint({3, 4, 5});
  EXPECT_FALSE(std::isnan(local.x) || std::isnan(local.z) || std::isinf(local.z));
  c->transform()->set_position({3, 4, 5});
  EXPECT_FALSE(std::isnan(c->transform()->localPosition().z));
}

TEST_F(Transforms, ReparentingUnderAnInactiveObjectDeactivates) {
  auto* off = GameObject::Create("off");
  off->SetActive(false);
  auto* g = GameObject::Create("g");
  g->transform()->SetParent(off->transform());
  EXPECT_FALSE(g->activeInHierarchy());
  g->transform()->SetParent(nullptr);
  EXPECT_TRUE(g->activeInHierarchy());
}

TEST_F(Transforms, TranslateRotateLookAt) {
  auto* g = GameObject::Create("g");
  g->transform()->Rotate({0, 90, 0});
  g->transform()->Translate({0, 0, 1});
  ExpectNear(g->transform()->position(), {1, 0, 0});
  g->transform()->Translate({0, 0, 1}, Space::World);
  ExpectNear(g->transform()->position(), {1, 0, 1});
  g->transform()->LookAt(Vector3(1, 0, 5));
  ExpectNear(g->transform()->forward(), {0, 0, 1});
}

// World values are cached; each of these changes must reach what was read before it.
TEST_F(Transforms, CachedWorldValuesFollowEveryChangeAbove) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b", a->transform());
  auto* c = GameObject::Create("c", b->transform());
  c->transform()->set_localPosition({1, 0, 0});
  ExpectNear(c->transform()->position(), {1, 0, 0});

  // A grandparent's move, turn and scale, read through the cached child each time.
  a->transform()->set_position({0, 5, 0});
  ExpectNear(c->transform()->position(), {1, 5, 0});
  a->transform()->set_localEulerAngles({0, 0, 90});
  ExpectNear(c->transform()->position(), {0, 6, 0});
  ExpectNear(c->transform()->eulerAngles(), {0, 0, 90});
  a->transform()->set_localScale({2, 2, 2});
  ExpectNear(c->transform()->position(), {0, 7, 0});
  ExpectNear(c->transform()->lossyScale(), {2, 2, 2});
  Matrix4x4 m = c->transform()->localToWorldMatrix();
  ExpectNear(Vector3(m[3]), {0, 7, 0});

  // Reading the parent first, then changing the child's own pose.
  ExpectNear(b->transform()->position(), {0, 5, 0});
  c->transform()->set_localPosition({0, 1, 0});
  ExpectNear(c->transform()->position(), {-2, 5, 0});
  ExpectNear(c->transform()->TransformPoint({1, 0, 0}), {-2, 7, 0});
  ExpectNear(c->transform()->TransformVector({1, 0, 0}), {0, 2, 0});
}

TEST_F(Transforms, ReparentingUnderAMovedParentUsesItsNewPose) {
  auto* p = GameObject::Create("p");
  auto* q = GameObject::Create("q");
  auto* c = GameObject::Create("c", p->transform());
  c->transform()->set_localPosition({1, 0, 0});
  ExpectNear(c->transform()->position(), {1, 0, 0});
  ExpectNear(q->transform()->position(), {0, 0, 0});
  // q moves after its pose was read; c goes under it keeping its local values.
  q->transform()->set_position({10, 0, 0});
  c->transform()->SetParent(q->transform(), false);
  ExpectNear(c->transform()->position(), {11, 0, 0});
  // p's later move no longer reaches c; q's does.
  p->transform()->set_position({0, 3, 0});
  ExpectNear(c->transform()->position(), {11, 0, 0});
  q->transform()->set_localScale({3, 1, 1});
  ExpectNear(c->transform()->position(), {13, 0, 0});
  // Back to the root keeping the world pose, then the old parent moves: c stays.
  c->transform()->SetParent(nullptr, true);
  ExpectNear(c->transform()->position(), {13, 0, 0});
  q->transform()->set_position({-5, 0, 0});
  ExpectNear(c->transform()->position(), {13, 0, 0});
  ExpectNear(c->transform()->lossyScale(), {3, 1, 1});
}

TEST_F(Transforms, ASubtreeMadeDirtyTwiceStillFollowsBothChanges) {
  // The second change finds the child already marked and stops there: its children must still
  // see both changes.
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b", a->transform());
  auto* c = GameObject::Create("c", b->transform());
  ExpectNear(c->transform()->position(), {0, 0, 0});
  a->transform()->set_position({1, 0, 0});
  b->transform()->set_localPosition({0, 1, 0});
  a->transform()->set_position({2, 0, 0});
  ExpectNear(c->transform()->position(), {2, 1, 0});
  ExpectNear(b->transform()->position(), {2, 1, 0});
}
