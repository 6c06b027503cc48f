// The idle hand: it waits for a child who does nothing, asks the game what to show and goes at
// the next touch.
#include <gtest/gtest.h>

#include "minigame/touch/HandTutorial.h"
#include "templates/helpers/IdleHint.h"
#include "engine/input/test_pointer.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
namespace U = game::MavoBase::GameTemplates::UtilityScripts;
using game::Common::Scripts::HandTutorial;

namespace {

TEST(IdleHint, ShowsTheGamesHintAfterTheIdleTimeAndHidesAtATouch) {
  test::Harness h;
  test::MainCamera();
  GameObject* hand = U::IdleHint::BuildHand(nullptr)->transform()->GetChild(0)->gameObject();
  auto* hint = GameObject::Create("Round")->AddComponent<U::IdleHint>();
  hint->idleSeconds = 2.0f;
  bool ready = false;
  int asked = 0;
  hint->nextHint = [&](U::IdleHint::Hint& out) {
    ++asked;
    out.from = {1, 1, 0};
    out.to = {3, 1, 0};
    out.drag = true;
    return ready;
  };
  h.Advance(2.5);
  EXPECT_GT(asked, 0);
  EXPECT_FALSE(hint->Showing()) << "nothing to show yet";
  EXPECT_FALSE(hand->activeSelf());

  ready = true;
  h.Advance(2.5);
  EXPECT_TRUE(hint->Showing());
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_GT(hand->transform()->position().x, 0.9f);

  test::Pointer pointer(h);
  pointer.Press({10, 10});
  h.Step(2);
  EXPECT_FALSE(hint->Showing());
  EXPECT_FALSE(hand->activeSelf());
  // Held down: still a child at play, however long.
  h.Advance(3.0);
  EXPECT_FALSE(hint->Showing());
  pointer.Release({10, 10});
  h.Advance(1.0);
  EXPECT_FALSE(hint->Showing()) << "the idle time starts again at the release";
  h.Advance(1.5);
  EXPECT_TRUE(hint->Showing());

  // A round that ends takes its hand away.
  hint->gameObject()->SetActive(false);
  EXPECT_FALSE(hand->activeSelf());
}

}  // namespace
