// Blowing and popping balloons: room between balloons, a full sky, taps outside the play area,
// growing and the lifetime.
#include <gtest/gtest.h>

#include "games/balloon_pop/BlownBalloonManager.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::BlownBalloonManager;

namespace {

// Exercises a balloon manager on a single sky object, with a trigger box as the play area and a
// plain circle as the only balloon template. Taps are given as world points, turned into screen
// points through the test camera and passed straight to the manager, so no input system is
// involved. Time moves only through the harness, which lets a test look at the sky before and
// after growth, expiry or a delayed pop.
class Balloons : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildScope build;
    camera = test::MainCamera(5.0f);
    auto* g = GameObject::Create("Sky");
    manager = g->AddComponent<BlownBalloonManager>();
    manager->balloonTemplates.emplace_back("Balloon", [] {
      auto* b = GameObject::Create("Balloon");
      b->AddComponent<CircleCollider2D>()->set_radius(0.4f);
      b->AddComponent<Rigidbody2D>();
      return b;
    });
    // The play area: x and y from -2 to 2.
    auto* area = GameObject::Create("Area");
    auto* box = area->AddComponent<BoxCollider2D>();
    box->set_size({4, 4});
    box->set_isTrigger(true);
    manager->boxCollider = box;
  }
  Vector2 Screen(Vector2 world) const {
    const Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  int Alive() const {
    int n = 0;
    // An entry can outlive its balloon, so only those still pointing at an object count; the
    // list's size would not tell how many are in the sky.
    for (const auto& b : manager->balloons) n += b ? 1 : 0;
    return n;
  }

  test::Harness h;
  Camera* camera = nullptr;
  BlownBalloonManager* manager = nullptr;
};

TEST_F(Balloons, ATapBlowsOneThatGrowsExactlyToSizeRisesAndPopsAfterItsLifetime) {
  h.Step();
  manager->HandleTap(Screen({0, 0}));
  ASSERT_EQ(Alive(), 1);
  GameObject* b = manager->balloons.front().get();
  EXPECT_EQ(b->GetComponent<Rigidbody2D>()->gravityScale(), 0.0f);
  EXPECT_LT(b->transform()->localScale().x, 0.1f);
  h.Advance(manager->scaleDuration + 0.1);
  EXPECT_EQ(b->transform()->localScale(), Vector3(0.7f, 0.7f, 1.0f));
  EXPECT_GT(b->transform()->position().y, 1.5f);
  // Together with the wait above this reaches 0.2 s before the end of the lifetime, and the next
  // wait ends 0.2 s after it, so the pop is pinned between the two.
  h.Advance(manager->maxLifetime - manager->scaleDuration - 0.3);
  EXPECT_EQ(Alive(), 1);
  h.Advance(0.4);
  EXPECT_EQ(Alive(), 0);
}

TEST_F(Balloons, TapsInsideAndOutsideTheAreaAndTooCloseToAnother) {
  h.Step();
  struct Case { const char* what; Vector2 at; int alive; };
  // With no rise the first balloon stays at the origin, so the distances in the table hold: 0.5 is
  // refused, about 2.1 is accepted.
  manager->balloonRiseSpeed = 0.0f;
  for (const Case c : {Case{"first", {0, 0}, 1}, Case{"half a unit away", {0.5f, 0}, 1},
                       Case{"outside the area", {3.5f, 0}, 1}, Case{"room enough", {-1.5f, -1.5f}, 2}}) {
    manager->HandleTap(Screen(c.at));
    EXPECT_EQ(Alive(), c.alive) << c.what;
  }
}

TEST_F(Balloons, ABalloonOutsideTheAreaStillPopsAndTellsTheGame) {
  h.Step();
  int tapped = 0;
  manager->onBalloonTapped.AddListener([&] { ++tapped; });
  manager->HandleTap(Screen({0, 1.8f}));
  ASSERT_EQ(Alive(), 1);
  // Risen out of the area.
  h.Advance(1.0);
  const Vector3 at = manager->balloons.front()->transform()->position();
  ASSERT_GT(at.y, 2.5f);
  manager->HandleTap(Screen({at.x, at.y}));
  EXPECT_EQ(Alive(), 0);
  EXPECT_EQ(tapped, 1);
}

TEST_F(Balloons, AFullSkyPopsARandomBalloonAfterAMomentInsteadOfBlowing) {
  h.Step();
  manager->balloonRiseSpeed = 0.0f;
  // Long enough that no balloon expires during the waits, so a falling count can only come from
  // the taps.
  manager->maxLifetime = 60.0f;
  manager->maxBalloons = 10;
  manager->minSpawnDistance = 0.5f;
  // Two rows of five at x = -1.8, -0.9, 0, 0.9 and 1.8: neighbours are 0.9 apart, above the 0.5
  // minimum, so all ten taps are accepted.
  for (int i = 0; i < 10; ++i) manager->HandleTap(Screen({-1.8f + 0.9f * static_cast<float>(i % 5), i < 5 ? -1.0f : 1.0f}));
  ASSERT_EQ(Alive(), 10);
  // Both points lie 0.8 below the nearest balloon, so spacing would allow them and only the full
  // count stands in the way.
  manager->HandleTap(Screen({0, -1.8f}));
  manager->HandleTap(Screen({0.9f, -1.8f}));
  EXPECT_EQ(Alive(), 10);
  h.Advance(0.45);
  EXPECT_EQ(Alive(), 10);
  h.Advance(1.1);
  EXPECT_EQ(Alive(), 8);
}

}  // namespace
