// "Sprinkle Chef": a held chef fires sprinkles that reach the treats and fill the stars, a tap on
// the sky is a miss, the full row ends the round, and the idle hand drags the chef under a treat.
#include <gtest/gtest.h>

#include "games/sprinkle_chef/SprinkleChefRound.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/HandTutorial.h"
#include "templates/vertical_shooter/Vertical2dShooter_Enemy.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::MavoBase::GameUtils::Scripts::Draggable;
using game::SprinkleChef::SprinkleChefRound;
namespace VS = game::MavoBase::GameTemplates::Vertical2dShooter::Scripts;

namespace {

// These tests play the real scene with the chef moved by hand, and check how treats, hits, misses
// and stars add up to a finished round. SetUp loads the scene, then a test fetches its round by
// name before touching anything else. ATreat supplies targets one after another, and the chef is
// placed under each while time runs. Both lookups return null on a timeout, so callers assert on
// the result first.
class SprinkleChef : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("SprinkleChef"));
    engine::test::MainCamera();
    h.Step();
  }
  SprinkleChefRound* Round(const char* name) {
    SprinkleChefRound* round = nullptr;
    const bool on = h.StepUntilReal([&] {
      // The name alone is not enough: an inactive round is passed over until it is switched on.
      for (auto* r : FindObjectsOfType<SprinkleChefRound>())
        if (r->gameObject()->name() == name && r->gameObject()->activeInHierarchy()) round = r;
      return round != nullptr;
    });
    h.Step();
    return on ? round : nullptr;
  }
  // The first treat in play, within 5 s.
  VS::Vertical2dShooter_Enemy* ATreat() {
    VS::Vertical2dShooter_Enemy* found = nullptr;
    h.StepUntil(
        [&] {
          // Treats already triggered and those at a height of 4.5 or more are skipped. If several
          // qualify in the same step, the last one in the list is taken.
          for (auto* e : FindObjectsOfType<VS::Vertical2dShooter_Enemy>())
            if (!e->HasTriggered && e->transform()->position().y < 4.5f) found = e;
          return found != nullptr;
        },
        5.0);
    return found;
  }
  test::Harness h;
};

TEST_F(SprinkleChef, HoldingTheChefUnderTreatsFillsTheStarsAndEndsTheRound) {
  SprinkleChefRound* round = Round("Bakery");
  ASSERT_NE(round, nullptr);
  auto* miniGame = round->GetComponent<game::MavoBase::Core::Scripts::MiniGame>();
  int completions = 0;
  miniGame->onGameComplete.AddListener(round, [&] { ++completions; });
  round->OnMiss({3, 2, 0});
  EXPECT_EQ(round->Misses(), 1);

  // Held under each treat in turn, he fires until the sprinkles reach it.
  Draggable* drag = round->chef->GetComponent<Draggable>();
  ASSERT_NE(drag, nullptr);
  // Raising the event directly keeps the chef held with no finger on the screen, so nothing
  // competes with the positions set in the loop.
  drag->onPointerDownEvent.Invoke();
  int hits = 0;
  // Six hits are needed, and twelve tries leave room for treats that get away while still ending a
  // round that never finishes.
  for (int tries = 0; tries < 12 && !round->Finished(); ++tries) {
    VS::Vertical2dShooter_Enemy* treat = ATreat();
    ASSERT_NE(treat, nullptr);
    Transform* chef = round->chef->transform();
    // Only x follows the treat; the chef keeps his own height.
    chef->set_position({treat->transform()->position().x, chef->position().y, 0});
    const int before = round->Hits();
    // The wait also ends on a hit elsewhere, since sprinkles may reach another treat first. Its
    // result is not checked, so a timeout costs one try and does not fail the test.
    h.StepUntil([&] { return treat->HasTriggered || round->Hits() > before; }, 6.0);
    hits = round->Hits();
  }
  drag->onPointerUpEvent.Invoke();
  EXPECT_TRUE(round->Finished());
  EXPECT_EQ(hits, 6);
  EXPECT_TRUE(round->starRow->full());
  round->OnMiss({0, 0, 0});
  EXPECT_EQ(round->Misses(), 1) << "no misses once the round is over";
  // Completion follows the last star after the end delay; the extra 0.2 s is margin. The count of
  // one also shows that the late miss did not end the round again.
  h.Advance(SprinkleChefRound::EndDelaySeconds + 0.2);
  EXPECT_EQ(completions, 1);
}

TEST_F(SprinkleChef, AChildWhoWaitsIsShownTheChefSlidingUnderATreat) {
  auto* tutorial = FindObjectOfType<game::Common::Scripts::HandTutorial>();
  ASSERT_NE(tutorial, nullptr);
  SprinkleChefRound* round = Round("Bakery");
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(h.StepUntil([&] { return tutorial->_hand->activeSelf(); }, 15.0));
  std::optional<game::Common::Scripts::IdleHint::Gesture> g = round->ChefToTreat();
  ASSERT_TRUE(g.has_value());
  // The hint has to start at the chef's present place, because that is where a child would take
  // hold of him.
  EXPECT_NEAR(g->from.x, round->chef->transform()->position().x, 1e-3f);
  EXPECT_NEAR(g->to.y, g->from.y, 1e-3f) << "a slide along the bottom";
}

}  // namespace
