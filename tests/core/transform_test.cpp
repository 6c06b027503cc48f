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

// Sibling order under every way an object leaves or moves in a list, against a plain model:
// removals in the middle, at either end and many in a row, re-parenting away and back, moves
// by index and new objects at the end, for the children of an object and the roots of a scene.
TEST_F(Transforms, SiblingOrderAndIndicesFollowEveryRemovalAndMove) {
  for (bool roots : {false, true}) {
    GameObject* parent = roots ? nullptr : GameObject::Create("parent");
    // Among the roots too, it stays first: the checked objects sit after it.
    GameObject* away = GameObject::Create("away");
    const int offset = roots ? 1 : 0;
    if (roots) away->transform()->SetAsFirstSibling();
    Transform* under = parent ? parent->transform() : nullptr;
    std::vector<GameObject*> model;
    if (roots) {
      for (GameObject* g : SceneManager::GetActiveScene()->GetRootGameObjects())
        if (g != away) model.push_back(g);
    }
    int made = 0;
    auto make = [&] {
      model.push_back(GameObject::Create("o" + std::to_string(made++), under));
    };
    for (int i = 0; i < 80; ++i) make();
    auto check = [&](int step) {
      std::vector<GameObject*> now;
      if (roots) {
        for (GameObject* g : SceneManager::GetActiveScene()->GetRootGameObjects())
          if (g != away) now.push_back(g);
        ASSERT_EQ(SceneManager::GetActiveScene()->rootCount(), static_cast<int>(model.size()) + 1) << step;
      } else {
        ASSERT_EQ(parent->transform()->childCount(), static_cast<int>(model.size())) << step;
        for (int i = 0; i < parent->transform()->childCount(); ++i)
          now.push_back(parent->transform()->GetChild(i)->gameObject());
      }
      ASSERT_EQ(now, model) << "roots " << roots << " step " << step;
      for (size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(model[i]->transform()->GetSiblingIndex(), static_cast<int>(i) + offset) << step;
    };
    uint32_t seed = 7;
    auto next = [&](size_t n) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<size_t>((seed >> 8) % n);
    };
    for (int step = 0; step < 400; ++step) {
      size_t n = model.size();
      switch (step % 8) {
        case 0:  // several removals before any read
          for (int k = 0; k < 5 && !model.empty(); ++k) {
            size_t i = next(model.size());
            DestroyImmediate(model[i]);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
          }
          break;
        case 1:  // the first one, then the last one
          if (n >= 2) {
            DestroyImmediate(model.front());
            DestroyImmediate(model.back());
            model.erase(model.begin());
            model.pop_back();
          }
          break;
        case 2: {  // away to another parent, then back at the end
          if (n == 0) break;
          size_t i = next(n);
          GameObject* g = model[i];
          g->transform()->SetParent(away->transform());
          model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
          if (step % 3 == 0) {
            g->transform()->SetParent(under);
            model.push_back(g);
          }
          break;
        }
        case 3:  // moved by index after a removal left a hole
          if (n >= 3) {
            DestroyImmediate(model[n / 2]);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(n / 2));
            size_t from = next(model.size()), to = next(model.size());
            GameObject* g = model[from];
            g->transform()->SetSiblingIndex(static_cast<int>(to) + offset);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(from));
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(to), g);
          }
          break;
        case 4:  // destroyed at the end of the frame, with new ones made meanwhile
          for (int k = 0; k < 3 && !model.empty(); ++k) {
            size_t i = next(model.size());
            Destroy(model[i]);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
          }
          make();
          h.Step();
          break;
        case 6:  // most of them, every other one, before any read; then many new ones
          for (size_t i = model.size(); i-- > 1;) {
            if (i % 2 == 0) continue;
            DestroyImmediate(model[i]);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
          }
          for (int k = 0; k < 40; ++k) make();
          break;
        default:
          make();
          make();
          break;
      }
      check(step);
      if (HasFatalFailure()) return;
    }
    DestroyImmediate(away);
    if (parent) DestroyImmediate(parent);
    for (GameObject* g : model)
      if (roots) DestroyImmediate(g);
  }
}
