// The cream bottle, its container and the wrong-place sound on a 1280x720 screen at 100 pixels
// per world unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigame/cooking/CreamDispenser.h"
#include "engine/input/test_pointer.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::CreamContainerController;
using game::CreamDraggable;
using game::PLayWrongSFX;

namespace {

// Holds one bottle and one finger for a test. The harness is declared before the finger because
// the finger is built from it. Each test, and each case of the tilt test, makes its own scene, so
// no position or tilt carries over.
struct CreamScene {
  test::Harness h;
  test::Pointer finger{h};
  CreamDraggable* bottle = nullptr;
  GameObject* hand = nullptr;

  CreamScene() {
    Screen::SetResolution(1280, 720);
    test::MainCamera(3.6f);
    auto* g = GameObject::Create("Bottle");
    g->transform()->set_position({-4, 0, 0});
    g->AddComponent<BoxCollider2D>()->set_size({0.6f, 1.0f});
    // A kinematic body is not moved by gravity or forces, so a change of position can be put down
    // to the drag.
    g->AddComponent<Rigidbody2D>()->set_isKinematic(true);
    bottle = g->AddComponent<CreamDraggable>();
    hand = GameObject::Create("Hand");
    bottle->HandTutorial = hand;
  }

  static Vector2 ScreenOf(Vector2 world) { return test::Pointer::ScreenOf(Vector3(world, 0)); }
  float Tilt() const { return Quat::EulerAngles(bottle->transform()->rotation()).z; }
  Vector3 At() const { return bottle->transform()->position(); }
};

// Maps an angle from 0 to 360 onto -180 to 180, so that a tilt just below upright compares as
// close to zero: 359.8 becomes -0.2. It takes off one turn at most.
float Wrapped(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// A press anywhere takes the bottle under the finger, tilted; it follows, and is let go upright
// where the finger leaves it. A slow turn rate gets there over frames.
TEST(CreamDraggable, APressAnywhereTakesTheBottleTiltedAndTheReleaseLeavesItUpright) {
  // Both speeds aim at 70 degrees. At 100 the bottle is there once the press is handled, while at
  // 5 it is caught halfway, at 35, and needs the later frames to arrive.
  struct Case {
    float rotationSpeed;
    float tiltAfterPress;
  };
  for (const Case c : {Case{100, 70}, Case{5, 35}}) {
    SCOPED_TRACE(c.rotationSpeed);
    CreamScene s;
    s.bottle->rotationSpeed = c.rotationSpeed;
    s.h.Step();
    // The bottle rests at (-4, 0), seven units to the left, so this press does not hit its
    // collider and still has to pick it up.
    s.finger.Press(CreamScene::ScreenOf({3, 2}));
    EXPECT_NEAR(s.At().x, 3, 0.02f);
    EXPECT_NEAR(s.At().y, 2, 0.02f);
    EXPECT_NEAR(Wrapped(s.Tilt()), c.tiltAfterPress, 0.5f);
    EXPECT_FALSE(s.hand->activeSelf());
    s.finger.Move(CreamScene::ScreenOf({1, -1}));
    // Ten frames give the slow case time to finish turning. The same wait after the release lets
    // it turn back to zero.
    s.h.Step(10);
    EXPECT_NEAR(Wrapped(s.Tilt()), 70, 0.5f);
    s.finger.Release(CreamScene::ScreenOf({1, -1}));
    s.h.Step(10);
    EXPECT_NEAR(s.At().x, 1, 0.02f);
    EXPECT_NEAR(s.At().y, -1, 0.02f);
    EXPECT_NEAR(Wrapped(s.Tilt()), 0, 0.5f);
    EXPECT_FALSE(s.bottle->isDragging);
  }
}

// The container spans y from 0 to 2 around its centre (2, 1), so the blob expected at (2, 0) sits
// at its lower edge, one unit under the centre.
TEST(CreamContainerController, TheBottlesFirstVisitMakesOneBlobBelowTheContainer) {
  CreamScene s;
  auto* area = GameObject::Create("Container");
  area->transform()->set_position({2, 1, 0});
  area->AddComponent<BoxCollider2D>()->set_size({2, 2});
  area->GetComponent<BoxCollider2D>()->set_isTrigger(true);
  auto* container = area->AddComponent<CreamContainerController>();
  container->template_ = Prefab("Cream", [] { return GameObject::Create("Cream"); });
  auto* dish = GameObject::Create("Dish");
  // The dish is placed well away from the container. A blob positioned from its parent would land
  // near (5, 5) and fail the position checks below.
  dish->transform()->set_position({5, 5, 0});
  container->parentTransform = dish->transform();
  int entered = 0;
  container->onDraggableEnter.AddPersistentListener([&entered] { ++entered; });

  // A plain object passing through makes nothing.
  auto* crumb = GameObject::Create("Crumb");
  crumb->transform()->set_position({2, 1, 0});
  crumb->AddComponent<CircleCollider2D>()->set_radius(0.2f);
  // The body lets the crumb take part in trigger contacts. It lies inside the container from the
  // start, so it is ignored for what it is, not for missing the area.
  crumb->AddComponent<Rigidbody2D>()->set_isKinematic(true);
  s.h.Step(5);
  EXPECT_EQ(entered, 0);
  EXPECT_EQ(dish->transform()->childCount(), 0);
  Destroy(crumb);

  // In, out and in again.
  s.finger.Press(CreamScene::ScreenOf({-4, 0}));
  for (Vector2 to : {Vector2{2, 1}, Vector2{-4, 0}, Vector2{2, 1}}) {
    s.finger.Move(CreamScene::ScreenOf(to));
    s.h.Step(5);
  }
  s.finger.Release(CreamScene::ScreenOf({2, 1}));
  s.h.Step(3);
  // The path enters the container twice. The second entry must neither raise the event nor add a
  // blob, and hasObject stays true after the release.
  EXPECT_EQ(entered, 1);
  EXPECT_TRUE(container->hasObject);
  ASSERT_EQ(dish->transform()->childCount(), 1);
  Transform* blob = dish->transform()->GetChild(0);
  EXPECT_NEAR(blob->position().x, 2, 1e-4f);
  EXPECT_NEAR(blob->position().y, 0, 1e-4f);
}

TEST(PLayWrongSFX, EveryEntryOfAnyColliderPlaysTheClip) {
  test::Harness h;
  auto* area = GameObject::Create("WrongPlace");
  area->AddComponent<BoxCollider2D>()->set_size({2, 2});
  area->GetComponent<BoxCollider2D>()->set_isTrigger(true);
  auto* sound = area->AddComponent<PLayWrongSFX>();
  sound->audioClip = AudioClip::Create("wrong_feedback", std::vector<int16_t>(100), 1, 8000);
  for (const char* name : {"Spoon", "Bottle"}) {
    auto* g = GameObject::Create(name);
    // Both circles lie inside the trigger from the start. Two log lines after five frames mean one
    // sound per entry: staying inside does not repeat it, and neither the name nor the kind of
    // object matters.
    g->transform()->set_position({0.2f, 0, 0});
    g->AddComponent<CircleCollider2D>()->set_radius(0.2f);
    g->AddComponent<Rigidbody2D>()->set_isKinematic(true);
  }
  h.Step(5);
  EXPECT_EQ(h.LogCount("Audio Played wrong_feedback"), 2);
}

}  // namespace
