// "Fish Pond": a tap on open water is a miss, a tap on a fish (not the water behind it) sends the
// rod for it while other taps wait, and the landed fish hops into the basket and fills a star.
#include <gtest/gtest.h>

#include "games/fish_pond/FishPondGame.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::FishPond::FishPondRound;
using game::FishPond::PondFish;

namespace {

class FishPond : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("FishPond"));
    camera = engine::test::MainCamera();
    // What the app gives every scene: taps go through the event system to the colliders.
    camera->gameObject()->AddComponent<Physics2DRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    h.Step();
  }
  void TearDown() override { InputFeed::Reset(); }
  FishPondRound* Round(const char* name) {
    FishPondRound* round = nullptr;
    const bool on = h.StepUntilReal([&] {
      for (auto* r : FindObjectsOfType<FishPondRound>())
        if (r->gameObject()->name() == name) round = r;
      return round != nullptr;
    });
    return on ? round : nullptr;
  }
  void Tap(Vector3 world) {
    const Vector3 p = camera->WorldToScreenPoint(world);
    InputFeed::PointerDown({p.x, p.y});
    h.Step();
    InputFeed::PointerUp({p.x, p.y});
    h.Step();
  }
  test::Harness h;
  Camera* camera = nullptr;
};

TEST_F(FishPond, WaterIsAMissAFishIsCaughtAndLandsInTheBasket) {
  FishPondRound* round = Round("Morning");
  ASSERT_NE(round, nullptr);
  ASSERT_EQ(round->fish.size(), 3u);
  h.Step(5);
  // Open water, far from every lane.
  Tap({7.5f, -4.6f, 0});
  EXPECT_EQ(round->Misses(), 1);
  EXPECT_FALSE(round->rod->Catching());

  PondFish* first = round->fish[0].get();
  PondFish* second = round->fish[1].get();
  Tap(first->transform()->position());
  EXPECT_TRUE(first->hooked);
  EXPECT_TRUE(round->rod->Catching());
  EXPECT_EQ(round->Misses(), 1) << "the fish took the tap, not the water behind it";
  Tap(second->transform()->position());
  EXPECT_FALSE(second->hooked) << "the rod is busy";
  Tap({7.5f, -4.6f, 0});
  EXPECT_EQ(round->Misses(), 1) << "no miss while the rod is busy";

  ASSERT_TRUE(h.StepUntil([&] { return round->Landed() == 1; }, 8.0));
  EXPECT_EQ(round->starRow->filled(), 1);
  EXPECT_FALSE(round->rod->Catching());
  h.Advance(FishPondRound::HopSeconds + 0.1);
  EXPECT_LT(Vec3::Distance(first->transform()->position(), round->basket->position()), 1.2f) << "in the basket";
  Tap(second->transform()->position());
  EXPECT_TRUE(second->hooked) << "the rod is free again";
}

}  // namespace
