/*
 * Checks how a camera maps points between world, viewport and screen, what it can see, which
 * camera is the main one, and how the static Screen settings behave. The fixture fixes the screen
 * at 800 by 600, so pixel figures follow from that size, with the origin at the bottom left. The z
 * of a screen or viewport point is depth along the view in world units, which is what makes the
 * conversions reversible.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
 protected:
  // Runs after h is constructed; a new harness starts the screen from its defaults, so a size set
  // earlier would be lost.
  void SetUp() override { Screen::SetResolution(800, 600); }
  Camera* MakeCamera(Vector3 pos, Vector3 euler = {}, bool ortho = true) {
    auto* go = GameObject::Create("cam");
    go->transform()->set_position(pos);
    go->transform()->set_eulerAngles(euler);
    auto* c = go->AddComponent<Camera>();
    c->orthographic = ortho;
    return c;
  }
  test::Harness h;
};
}  // namespace

TEST_F(CameraTest, OrthographicMapsTheViewToTheScreen) {
  Camera* c = MakeCamera({1, 2, -10});
  c->orthographicSize = 5;
  EXPECT_FLOAT_EQ(c->aspect(), 800.0f / 600.0f);
  ExpectNear(c->WorldToScreenPoint({1, 2, 0}), {400, 300, 10});
  // The top edge is orthographicSize above the camera, the right edge size * aspect to its right.
  ExpectNear(c->WorldToScreenPoint({1, 7, 0}), {400, 600, 10});
  ExpectNear(c->WorldToScreenPoint({1 + 5 * 800.0f / 600.0f, 2, 5}), {800, 300, 15});
  // The bottom left pixel: half the view's width is 5 * 4 / 3 = 6.67 and half its height 5, taken
  // off the camera's 1 and 2.
  ExpectNear(c->ScreenToWorldPoint({0, 0, 10}), {1 - 5 * 800.0f / 600.0f, -3, 0});
  ExpectNear(c->ScreenToViewportPoint({200, 450, 3}), {0.25f, 0.75f, 3});
  ExpectNear(c->ViewportToWorldPoint({0.5f, 0.5f, 4}), {1, 2, -6});
  Ray r = c->ScreenPointToRay({400, 300, 0});
  ExpectNear(r.direction, {0, 0, 1});
  ExpectNear(r.origin, {1, 2, -10 + c->nearClipPlane});
}

TEST_F(CameraTest, ConversionsRoundTripInBothProjections) {
  struct Case {
    bool ortho;
    Vector3 pos, euler;
  };
  const Case cases[] = {
      {true, {0, 0, -10}, {0, 0, 0}},
      {true, {3, -2, -5}, {0, 0, 30}},
      {false, {0, 1, -10}, {0, 0, 0}},
      {false, {2, 3, -8}, {15, -20, 10}},
  };
  const Vector3 points[] = {{0, 0, 0}, {1.5f, -2, 3}, {-4, 2.5f, 1}};
  for (const auto& k : cases) {
    Camera* c = MakeCamera(k.pos, k.euler, k.ortho);
    c->fieldOfView = 50;
    for (Vector3 p : points) {
      SCOPED_TRACE(testing::Message() << "ortho " << k.ortho << " point " << p.x << "," << p.y << "," << p.z);
      Vector3 s = c->WorldToScreenPoint(p);
      EXPECT_GT(s.z, 0);
      ExpectNear(c->ScreenToWorldPoint(s), p);
      Vector3 v = c->WorldToViewportPoint(p);
      ExpectNear(c->ViewportToWorldPoint(v), p);
      ExpectNear(c->ViewportToScreenPoint(v), s);
      // The ray through the point's screen position passes through the point.
      Ray r = c->ScreenPointToRay(s);
      Vector3 toP = p - r.origin;
      // With a unit direction this is the distance to the point on the line nearest p; the two
      // coincide only when the line passes through p.
      float along = glm::dot(toP, r.direction);
      ExpectNear(r.GetPoint(along), p, 2e-3f);
    }
    GameObject* go = c->gameObject();
    DestroyImmediate(go);
  }
}

TEST_F(CameraTest, PerspectiveWidensWithDistance) {
  Camera* c = MakeCamera({0, 0, -10}, {}, false);
  c->fieldOfView = 90;  // half height = distance
  ExpectNear(c->ScreenToWorldPoint({400, 600, 10}), {0, 10, 0});
  // Depth 20 from z -10 is z 10, where the half height is 20. Depth runs along the view axis, not
  // along the slanted ray.
  ExpectNear(c->ScreenToWorldPoint({400, 600, 20}), {0, 20, 10});
  Ray r = c->ScreenPointToRay({400, 600, 0});
  ExpectNear(r.direction, glm::normalize(Vector3(0, 1, 1)));
}

TEST_F(CameraTest, TargetTextureAndRectSetThePixelSpace) {
  Camera* c = MakeCamera({0, 0, -10});
  c->targetTexture = RenderTexture::Create(200, 100);
  EXPECT_EQ(c->pixelWidth(), 200);
  EXPECT_FLOAT_EQ(c->aspect(), 2.0f);
  c->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_EQ(c->pixelRect(), Rect(100, 0, 100, 100));
  // The rect is the right half of the texture, pixels 100 to 200, so its centre is 150, not 50.
  ExpectNear(c->WorldToScreenPoint({0, 0, 0}), {150, 50, 10});
  c->set_aspect(3);
  EXPECT_FLOAT_EQ(c->aspect(), 3.0f);
  c->ResetAspect();
  EXPECT_FLOAT_EQ(c->aspect(), 1.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = MakeCamera({0, 0, -10});
  Camera* b = MakeCamera({0, 0, -10});
  Camera* c = MakeCamera({0, 0, -10});
  EXPECT_EQ(Camera::main(), nullptr);
  b->gameObject()->set_tag("MainCamera");
  c->gameObject()->set_tag("MainCamera");
  EXPECT_EQ(Camera::main(), b);
  b->set_enabled(false);
  EXPECT_EQ(Camera::main(), c);
  c->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a}));
  b->set_enabled(true);
  EXPECT_EQ(Camera::allCamerasCount(), 2);
  DestroyImmediate(b->gameObject());
  // c is tagged but inactive and a is untagged, so no camera qualifies.
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, CanSeeTestsBoundsAgainstTheViewVolume) {
  Camera* c = MakeCamera({0, 0, -10});
  c->orthographicSize = 5;
  float halfW = 5 * 800.0f / 600.0f;
  EXPECT_TRUE(c->CanSee(Bounds({0, 0, 0}, {1, 1, 0})));
  // Bounds take a full size, so this one reaches 0.5 to each side: offset 0.4 overlaps the edge by
  // 0.1, offset 0.6 misses it by 0.1.
  EXPECT_TRUE(c->CanSee(Bounds({halfW + 0.4f, 0, 0}, {1, 1, 0})));  // overlaps the edge
  EXPECT_FALSE(c->CanSee(Bounds({halfW + 0.6f, 0, 0}, {1, 1, 0})));
  EXPECT_FALSE(c->CanSee(Bounds({0, 0, -20}, {1, 1, 1})));  // behind the camera
  EXPECT_FALSE(c->CanSee(Bounds({0, 0, 2000}, {1, 1, 1})));  // past the far plane
  Camera* p = MakeCamera({0, 0, -10}, {}, false);
  p->fieldOfView = 90;
  EXPECT_TRUE(p->CanSee(Bounds({0, 9, 0}, {1, 1, 0})));
  // Ten units away the half height is 10, and these bounds start at 11.5; twenty units away it is
  // 20.
  EXPECT_FALSE(p->CanSee(Bounds({0, 12, 0}, {1, 1, 0})));
  EXPECT_TRUE(p->CanSee(Bounds({0, 12, 10}, {1, 1, 0})));  // farther away the view is wider
}

TEST(ScreenTest, SafeAreaIsTheWholeScreenUntilInjected) {
  test::Harness h;
  Screen::SetResolution(1280, 720);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1280, 720));
  Screen::SetSafeArea({40, 0, 1200, 720});
  // An injected safe area outlasts a change of resolution; once cleared, it follows the screen
  // again.
  Screen::SetResolution(1300, 720);
  EXPECT_EQ(Screen::safeArea(), Rect(40, 0, 1200, 720));
  Screen::ClearSafeArea();
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1300, 720));
  Screen::SetDpi(320);
  EXPECT_EQ(Screen::dpi(), 320);
  // Sizes below 1 are raised to 1, which keeps the aspect ratio finite.
  Screen::SetResolution(0, -5);
  EXPECT_EQ(Screen::width(), 1);
  EXPECT_EQ(Screen::height(), 1);
}

TEST(ScreenTest, ANewRunStartsFromTheDefaults) {
  {
    // The block ends this harness before the second begins, so a setting carried over from it
    // would show below.
    test::Harness h;
    Screen::SetResolution(10, 10);
    Screen::SetSafeArea({1, 1, 2, 2});
  }
  test::Harness h;
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1920, 1080));
}
