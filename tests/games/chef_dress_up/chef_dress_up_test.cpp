// "Dress the Chef": each garment dragged onto the chef goes on, fills a star and draws the eyes
// to it; the idle hand shows the drag of the icon waiting on its stand; dressed, the round ends.
#include <gtest/gtest.h>

#include "games/chef_dress_up/ChefDressUpGame.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::ChefDressUp::ChefDressUpRound;

namespace {

TEST(ChefDressUp, TheChefIsDressedFromHatToClogs) {
  test::Harness h;
  scenes::RegisterAll();
  Screen::SetResolution(1280, 720);
  ASSERT_TRUE(h.LoadScene("ChefDressUp"));
  // The game scene's camera and event system, which the sequence scene is loaded beside.
  test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  h.Step();
  ChefDressUpRound* round = nullptr;
  ASSERT_TRUE(h.StepUntil([&] {
    for (auto* r : FindObjectsOfType<ChefDressUpRound>()) round = r;
    return round != nullptr && round->manager && round->manager->StandReady();
  }));
  auto* m = round->manager.get();
  test::Pointer finger(h);
  const char* garments[] = {"Hat", "Top", "Bottom", "Shoes"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(garments[i]);
    ASSERT_TRUE(h.StepUntil([&] { return m->Step() == i && m->StandReady(); }, 5.0));
    auto drag = round->NextDrag();
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag->first, m->CurrentDraggable()->transform()->position());
    EXPECT_EQ(drag->second, m->CurrentContainer()->transform()->position());
    Transform* garment = round->chef->Find(garments[i]);
    EXPECT_FALSE(garment->gameObject()->activeSelf());
    finger.PressAt(drag->first);
    for (int k = 1; k <= 30; ++k) finger.MoveTo(drag->first + (drag->second - drag->first) * (static_cast<float>(k) / 30.0f));
    for (int k = 0; k < 20; ++k) finger.MoveTo(drag->second);
    finger.ReleaseAt(drag->second);
    EXPECT_TRUE(garment->gameObject()->activeSelf());
    EXPECT_EQ(round->starRow->filled(), i + 1);
    EXPECT_TRUE(round->eyes->Blind());
    // Nothing to show while the stand leaves.
    EXPECT_FALSE(round->NextDrag().has_value());
  }
  ASSERT_TRUE(h.StepUntil([&] { return round->Finished(); }, 3.0));
  EXPECT_TRUE(h.StepUntil([&] { return h.LogContains("Game Ended: Dressing"); }, 5.0));
}

}  // namespace
