// "Food Stickers": stickers dragged onto the page stay and count, one let go below the book is
// lost, the page button turns to the picnic and new stickers go there; after five the check
// lights up and ends the round.
#include <gtest/gtest.h>

#include "games/sticker_kitchen/StickerKitchenGame.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::StickerKitchen::StickerKitchenRound;

namespace {

TEST(StickerKitchen, StickersFillTheKitchenAndThePicnicUntilTheCheckEndsIt) {
  test::Harness h;
  scenes::RegisterAll();
  Screen::SetResolution(1280, 720);
  ASSERT_TRUE(h.LoadScene("StickerKitchen"));
  test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  StickerKitchenRound* round = nullptr;
  ASSERT_TRUE(h.StepUntil([&] {
    for (auto* r : FindObjectsOfType<StickerKitchenRound>()) round = r;
    return round && round->handler && round->handler->VisibleItems().size() == 6;
  }));
  h.Advance(0.5);
  test::Pointer finger(h);
  auto drag = [&](Vector3 from, Vector3 to) {
    finger.PressAt(from);
    for (int i = 1; i <= 15; ++i) finger.MoveTo(from + (to - from) * (static_cast<float>(i) / 15.0f));
    finger.ReleaseAt(to);
    h.Advance(0.6);
  };
  const auto& items = round->handler->VisibleItems();
  auto item = [&](int i) { return items[static_cast<size_t>(i)]->transform()->position(); };

  drag(item(0), {0, -4.6f, 0});
  EXPECT_EQ(round->Lost(), 1);
  EXPECT_EQ(round->Placed(), 0);
  // While the strip is out, the idle hand shows a drag from it onto the page.
  auto gesture = round->NextGesture();
  ASSERT_TRUE(gesture.has_value());
  EXPECT_EQ(gesture->first, item(0));
  EXPECT_GT(gesture->second.y, -2.0f);

  drag(item(0), {-3, 2, 0});
  drag(item(1), {-1, 2, 0});
  EXPECT_EQ(round->Placed(), 2);
  EXPECT_EQ(round->pages[0]->transform()->Find("Sticker(Clone)") != nullptr, true);
  round->OnTurnPage();
  EXPECT_EQ(round->Page(), 1);
  EXPECT_FALSE(round->pages[0]->activeSelf());
  for (int i = 2; i < 5; ++i) drag(item(i), {-3.0f + 1.8f * static_cast<float>(i - 2), 1.0f, 0});
  EXPECT_EQ(round->Placed(), 5);
  int onPicnic = 0;
  for (int k = 0; k < round->pages[1]->transform()->childCount(); ++k)
    if (round->pages[1]->transform()->GetChild(k)->gameObject()->name() == "Sticker(Clone)") ++onPicnic;
  EXPECT_EQ(onPicnic, 3);
  ASSERT_TRUE(round->doneButton->Armed());
  EXPECT_EQ(round->NextGesture()->first, round->doneButton->transform()->position());
  finger.TapAt(round->doneButton->transform()->position());
  h.Step();
  EXPECT_TRUE(round->Finished());
  EXPECT_TRUE(h.StepUntil([&] { return h.LogContains("Game Ended: Book"); }, 5.0));
}

}  // namespace
