// "Chef Outfits": the part buttons come with the round, each tap dresses the cook's part and
// draws the eyes; the check is refused until three changes, then ends the round; the idle hand
// points at the part changed least, then at the lit check.
#include <gtest/gtest.h>

#include "games/chef_outfits/ChefOutfitsGame.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::ChefOutfits::ChefOutfitsRound;

namespace {

TEST(ChefOutfits, TapsDressTheCookAndTheCheckEndsTheRound) {
  test::Harness h;
  scenes::RegisterAll();
  Screen::SetResolution(1280, 720);
  ASSERT_TRUE(h.LoadScene("ChefOutfits"));
  test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  ChefOutfitsRound* round = nullptr;
  ASSERT_TRUE(h.StepUntil([&] {
    for (auto* r : FindObjectsOfType<ChefOutfitsRound>()) round = r;
    return round && round->handler && round->handler->Buttons().size() == 3;
  }));
  h.Advance(0.5);
  test::Pointer finger(h);
  auto tap = [&](Transform* t) {
    finger.TapAt(t->position());
    h.Advance(0.3);
  };
  Transform* done = round->doneButton->transform();
  tap(done);
  EXPECT_FALSE(round->Finished());

  Transform* hat = round->chef->Find("Hat");
  ASSERT_NE(hat, nullptr);
  EXPECT_EQ(hat->GetComponent<SpriteRenderer>()->sprite(), nullptr);
  const auto& buttons = round->handler->Buttons();
  // Shoes, top, hat: the first hint is the first button.
  EXPECT_EQ(round->NextTap(), buttons[0]->transform()->position());
  tap(buttons[2]->transform());
  EXPECT_NE(hat->GetComponent<SpriteRenderer>()->sprite(), nullptr);
  EXPECT_TRUE(round->eyes->Blind());
  tap(buttons[0]->transform());
  EXPECT_EQ(round->NextTap(), buttons[1]->transform()->position());
  EXPECT_FALSE(round->DoneReady());
  tap(buttons[1]->transform());
  EXPECT_EQ(round->Changes(), 3);
  EXPECT_EQ(round->handler->CurrentIndex(), 3);
  EXPECT_TRUE(round->DoneReady());
  EXPECT_EQ(round->NextTap(), done->position());
  tap(done);
  EXPECT_TRUE(round->Finished());
  // Once over, taps change nothing.
  tap(buttons[2]->transform());
  EXPECT_EQ(round->handler->CurrentIndex(), 3);
  EXPECT_TRUE(h.StepUntil([&] { return h.LogContains("Game Ended: Wardrobe"); }, 5.0));
}

}  // namespace
