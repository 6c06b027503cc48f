// "Burger Stack": the finger slides the plate, pieces caught land on the stack and fill the
// bar, a piece that falls past is a miss, the full bar closes the burger and ends the round.
#include <gtest/gtest.h>

#include "games/burger_stack/BurgerStackRound.h"
#include "minigame/MiniGame.h"
#include "templates/collect_food/SpawnedTopping.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::BurgerStack::BurgerStackRound;
namespace CF = game::Scripts::MiniGames::CollectFood;

namespace {

// Plays the burger scene by moving the plate under or away from falling pieces and reading the
// round's counts of catches and misses. The fixture loads the scene and adds the raycaster and
// event system that the finger's drag relies on. Each test first waits for the named round to be
// active, then repeatedly looks for the next falling piece and places the plate relative to it.
// Except in the drag check, the plate is positioned directly, so catching does not depend on touch
// input.
class BurgerStack : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("BurgerStack"));
    engine::test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    h.Step();
  }
  BurgerStackRound* Round(const char* name) {
    BurgerStackRound* round = nullptr;
    // The lookup repeats on every step because the round may not be there or active yet; if the
    // wait gives up, callers get null and must assert on it.
    const bool on = h.StepUntilReal([&] {
      for (auto* r : FindObjectsOfType<BurgerStackRound>())
        if (r->gameObject()->name() == name && r->gameObject()->activeInHierarchy()) round = r;
      return round != nullptr;
    });
    h.Step();
    return on ? round : nullptr;
  }
  // The lowest piece falling, within 8 s.
  CF::SpawnedTopping* NextPiece(BurgerStackRound* round) {
    CF::SpawnedTopping* found = nullptr;
    h.StepUntil(
        [&] {
          // Pieces with physics off, outside the spawner or still at 4.5 and higher are passed
          // over. Among the rest the lowest wins, since it reaches the plate first.
          for (auto* p : FindObjectsOfType<CF::SpawnedTopping>())
            if (p->_rigidbody->simulated() && p->transform()->IsChildOf(round->spawner->transform()) &&
                p->transform()->position().y < 4.5f && (!found || p->transform()->position().y < found->transform()->position().y))
              found = p;
          return found != nullptr;
        },
        8.0);
    return found;
  }
  test::Harness h;
};

TEST_F(BurgerStack, TheFingerSlidesThePlateSidewaysBeforeAndAfterACatch) {
  BurgerStackRound* round = Round("Burger");
  ASSERT_NE(round, nullptr);
  test::Pointer finger(h);
  // The catch that ends the first pass is what prepares the second, which repeats the same drag
  // with a piece on the plate.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "empty" : "after a catch");
    const Vector3 start = round->plate->position();
    // The drag goes 4 units towards the other side, so from x = 1 it ends at -3. It also climbs 1
    // unit, which the plate must ignore.
    const Vector3 to{start.x > 0 ? start.x - 4 : start.x + 4, start.y + 1, 0};
    finger.DragWorld(start, to, 20);
    h.Advance(0.5);
    EXPECT_NEAR(round->plate->position().x, to.x, 0.1f);
    EXPECT_NEAR(round->plate->position().y, start.y, 1e-3f) << "along the bottom only";
    CF::SpawnedTopping* piece = NextPiece(round);
    ASSERT_NE(piece, nullptr);
    round->plate->set_position({piece->transform()->position().x, start.y, 0});
    ASSERT_TRUE(h.StepUntil([&] { return round->Caught() == pass + 1; }, 8.0));
  }
}

TEST_F(BurgerStack, CatchesStackUpAndTheFullBarClosesTheBurger) {
  BurgerStackRound* round = Round("Burger");
  ASSERT_NE(round, nullptr);
  auto* miniGame = round->GetComponent<game::MavoBase::Core::Scripts::MiniGame>();
  int completions = 0;
  miniGame->onGameComplete.AddListener(round, [&] { ++completions; });
  // The first piece falls past.
  CF::SpawnedTopping* piece = NextPiece(round);
  ASSERT_NE(piece, nullptr);
  // The plate goes to the opposite side, at least 6 units away from the piece: for one at x = 2 it
  // stands at -6.
  round->plate->set_position({piece->transform()->position().x > 0 ? -6.0f : 6.0f, round->plate->position().y, 0});
  ASSERT_TRUE(h.StepUntil([&] { return round->Missed() == 1; }, 8.0));
  // The plate goes under each of the next ones.
  for (int tries = 0; tries < 10 && !round->Finished(); ++tries) {
    piece = NextPiece(round);
    if (!piece) break;
    // The piece may be destroyed while the steps run, so the wait below tests this reference,
    // which then turns empty, where a plain pointer would dangle.
    Ref<CF::SpawnedTopping> ref(piece);
    round->plate->set_position({piece->transform()->position().x, round->plate->position().y, 0});
    // Ends on whatever settles the piece: it is gone, its physics is off, or the round is over.
    h.StepUntil([&] { return !ref || !ref->_rigidbody->simulated() || round->Finished(); }, 8.0);
  }
  EXPECT_EQ(round->Caught(), 5);
  EXPECT_EQ(round->Missed(), 1);
  // The patty fell past; then cheese, lettuce, patty, cheese, lettuce.
  EXPECT_NEAR(round->basket->_prevYOffsetValue, 0.6f + 0.2f * 4, 1e-4f);
  ASSERT_TRUE(h.StepUntil([&] { return round->Finished(); }, 2.0)) << "the top bun goes on";
  // Completion is reported only after the end delay, so the count is read a little later; exactly
  // 1 also rules out a repeated report.
  h.Advance(BurgerStackRound::EndDelaySeconds + 0.2);
  EXPECT_EQ(completions, 1);
}

}  // namespace
