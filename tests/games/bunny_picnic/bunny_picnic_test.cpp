// "Bunny Picnic": a path from the animal to a food picks it and fills a star, a chilli on the
// way is one hit with a flash, the nearest food is the one named for the hand, and the last food
// ends the round.
#include <gtest/gtest.h>

#include "games/bunny_picnic/BunnyPicnicRound.h"
#include "templates/evade_and_collect/PathTracingObstacle.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::BunnyPicnic::BunnyPicnicRound;
namespace EC = game::MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts;

namespace {

class BunnyPicnic : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("BunnyPicnic"));
    test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    h.Step();
  }
  BunnyPicnicRound* Round(const char* name) {
    BunnyPicnicRound* round = nullptr;
    const bool on = h.StepUntilReal([&] {
      for (auto* r : FindObjectsOfType<BunnyPicnicRound>())
        if (r->gameObject()->name() == name && !r->handler->placed().empty()) round = r;
      return round != nullptr;
    });
    return on ? round : nullptr;
  }
  // A path from the animal to `to`, points every few frames, and the walk to its end.
  void PathTo(BunnyPicnicRound* round, Vector3 to) {
    const Vector3 from = round->animal->transform()->position();
    pointer.PressAt(from);
    for (int i = 1; i <= 30; ++i) pointer.MoveTo(from + (to - from) * (static_cast<float>(i) / 30.0f));
    pointer.ReleaseAt(to);
    h.StepUntil([&] { return !round->animal->running(); }, 8);
    h.Step(2);
  }
  test::Harness h;
  test::Pointer pointer{h};
};

TEST_F(BunnyPicnic, PathsPickTheFoodTheyPassAndAChilliIsAHit) {
  BunnyPicnicRound* round = Round("Meadow");
  ASSERT_NE(round, nullptr);
  Transform* chilli = nullptr;
  for (const auto& g : round->handler->placed())
    if (g->GetComponent<EC::PathTracingObstacle>()) chilli = g->transform();
  ASSERT_NE(chilli, nullptr);
  PathTo(round, chilli->position());
  EXPECT_EQ(round->ChilliHits(), 1) << "touching lasts many frames but is one hit";
  const int before = round->Picked();

  const size_t foods = round->Pickups().size();
  ASSERT_GT(foods, 0u);
  for (int guard = 0; guard < 10 && !round->Finished(); ++guard) {
    Transform* next = nullptr;
    for (Transform* f : round->Pickups())
      if (f->gameObject()->name() == BunnyPicnicRound::NextName) next = f;
    ASSERT_NE(next, nullptr) << "the nearest food is named while the animal waits";
    const size_t left = round->Pickups().size();
    PathTo(round, next->position());
    EXPECT_LT(round->Pickups().size(), left);
  }
  EXPECT_TRUE(round->Finished());
  EXPECT_EQ(round->Picked(), static_cast<int>(foods) + before);
  EXPECT_EQ(round->starRow->filled(), round->Picked());
  EXPECT_FALSE(round->swipe->enabled());
}

}  // namespace
