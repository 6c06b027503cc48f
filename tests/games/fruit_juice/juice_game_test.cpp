// The fruit juice's holder: the picked fruit's fly-off and the cut strokes reported only after
// it, the slices and juice colour of the pick (the pineapple when none was made), and the
// drink's picks.
#include <gtest/gtest.h>

#include <string>

#include "games/fruit_juice/JuiceGameManager.h"
#include "engine/input/test_pointer.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::DarazerIzod::Scripts::JuiceGame::JuiceGameManager;
using game::RecipeChoices::ObjectList;

namespace {

// Checks a JuiceGameManager assembled by hand, without a scene, from two slices per fruit, one
// juice renderer and three event counters. The fly-off test follows one fruit through time and
// sends strokes before, during and after it, to see from which moment they are reported as cuts.
// The other tests set a pick and read which objects are active and which colour the juice has.
// Picks are static, so they outlive a holder and have to be put back between tests. The position
// of a colour here is the number of its fruit, and the five differ so that a wrong pick shows.
const Color kColours[] = {Color(1, 1, 0, 1), Color(1, 0, 0, 1), Color(1, 0.5f, 0, 1), Color(0.5f, 0, 1, 1), Color(1, 0, 0.3f, 1)};

class JuiceHolder : public ::testing::Test {
 protected:
  void SetUp() override {
    test::MainCamera();
    // The pick is static and would otherwise keep the value left by the test before, while the
    // slices test relies on starting from the pineapple.
    JuiceGameManager::_selectedFruit = JuiceGameManager::Fruit::Pineapple;
    auto* g = GameObject::Create("Step");
    holder = g->AddComponent<JuiceGameManager>();
    holder->_canvasTransform = g->transform();
    // The order is that of the fruit numbers, 0 for pineapple to 4 for strawberry, so lists[f] and
    // kColours[f] belong to the same fruit.
    ObjectList* lists[] = {&holder->_pineappleSlices, &holder->_watermelonSlices, &holder->_orangeSlices,
                           &holder->_grapeSlices, &holder->_strawberrySlices};
    for (int f = 0; f < 5; ++f) {
      for (int i = 0; i < 2; ++i) {
        auto* s = GameObject::Create("Slice" + std::to_string(f) + std::to_string(i));
        // Slices start hidden, so a visible one must have been turned on by the holder.
        s->SetActive(false);
        lists[f]->emplace_back(s);
      }
      holder->_juiceColors.push_back(kColours[f]);
    }
    juice = GameObject::Create("Juice")->AddComponent<SpriteRenderer>();
    holder->_juiceSpriteRenderers.emplace_back(juice);
    holder->OnSelectedFruitTweenComplete.AddListener(holder, [this] { ++flown; });
    holder->OnCutBegan.AddListener(holder, [this] { ++began; });
    holder->OnCutEnd.AddListener(holder, [this] { ++ended; });
  }
  // A stroke on the screen: pressed, moved, let go.
  void Stroke() {
    finger.Press({300, 300});
    finger.Move({500, 320});
    finger.Release({500, 320});
  }
  // Counts by each object's own active flag, whatever the state of its parents.
  static int Shown(const ObjectList& list) {
    int n = 0;
    for (const auto& g : list) n += g->activeSelf() ? 1 : 0;
    return n;
  }

  test::Harness h;
  // Declared after h because members are built in declaration order and the pointer needs the
  // harness.
  test::Pointer finger{h};
  JuiceGameManager* holder = nullptr;
  SpriteRenderer* juice = nullptr;
  int flown = 0, began = 0, ended = 0;
};

TEST_F(JuiceHolder, ThePickedFruitGrowsDropsToTheMiddleAndFliesOffBeforeTheCutStrokesCount) {
  auto* fruit = GameObject::Create("Fruit");
  fruit->transform()->set_position({-6, 2.5f, 0});
  holder->SetFruitObject(fruit);
  holder->AnimateSelectedFruit();
  EXPECT_EQ(fruit->transform()->parent(), holder->transform());
  EXPECT_NEAR(Vec3::Distance(fruit->transform()->position(), {-6, 2.5f, 0}), 0, 1e-4f) << "it keeps its place";
  // A stroke at the very start of the animation and another at 428's stage, the middle, must both
  // go unreported; the sum at the end checks the two together.
  Stroke();
  h.Advance(1.5);
  EXPECT_NEAR(fruit->transform()->localScale().x, 2.5f, 0.01f);
  EXPECT_NEAR(Vec3::Distance(fruit->transform()->position(), {0, -0.5f, 0}), 0, 0.05f);
  Stroke();
  // The waits add up to about 1.5 s, 2.5 s and 4.1 s: grown and in the middle, still resting
  // there, then gone upwards to y 10 with the event fired once.
  h.Advance(1.0);
  EXPECT_NEAR(fruit->transform()->position().y, -0.5f, 0.01f) << "a pause in the middle";
  EXPECT_EQ(flown, 0);
  h.Advance(1.6);
  EXPECT_EQ(flown, 1);
  EXPECT_NEAR(fruit->transform()->position().y, 10, 0.01f);
  EXPECT_EQ(began + ended, 0) << "strokes during the fly-off are not cuts";
  Stroke();
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(holder->cuttingStarted());
}

TEST_F(JuiceHolder, WithoutAFruitObjectNothingFliesAndTheCuttingNeverStarts) {
  // No SetFruitObject call comes before this, so there is nothing to animate. The completion event
  // stays silent, and the strokes after it stay uncounted even 5 s later.
  holder->AnimateSelectedFruit();
  h.Advance(5.0);
  Stroke();
  EXPECT_EQ(flown, 0);
  EXPECT_EQ(began + ended, 0);
  EXPECT_FALSE(holder->cuttingStarted());
}

TEST_F(JuiceHolder, SlicesAndJuiceFollowThePickedFruit) {
  holder->EnableFruitSlices();
  EXPECT_EQ(Shown(holder->_pineappleSlices), 2) << "no pick: the pineapple";
  EXPECT_EQ(juice->color(), kColours[0]);
  const std::pair<int, const ObjectList*> picks[] = {{1, &holder->_watermelonSlices}, {2, &holder->_orangeSlices},
                                                     {3, &holder->_grapeSlices}, {4, &holder->_strawberrySlices}};
  for (const auto& [fruit, slices] : picks) {
    holder->SetFruit(fruit);
    holder->EnableFruitSlices();
    EXPECT_EQ(Shown(*slices), 2) << "fruit " << fruit;
    EXPECT_EQ(juice->color(), kColours[fruit]) << "fruit " << fruit;
  }
  // White is none of the five colours, so any repaint by the rejected pick would be seen. Without
  // this line the juice would still be the strawberry's.
  juice->set_color(Color::white());
  holder->SetFruit(7);
  holder->EnableFruitSlices();
  EXPECT_EQ(juice->color(), Color::white()) << "a value off the five does nothing";
}

TEST_F(JuiceHolder, TheDrinkShowsOnlyEachPickedPart) {
  // Ties one list of variants to the static index that picks from it and the method that shows the
  // pick, so one loop covers all four parts.
  struct Part {
    ObjectList* list;
    int* pick;
    void (JuiceGameManager::*show)();
  };
  const Part parts[] = {{&holder->_glassObjects, &JuiceGameManager::GlassIndex, &JuiceGameManager::EnableGlass},
                        {&holder->_strawObjects, &JuiceGameManager::StrawIndex, &JuiceGameManager::EnableStraw},
                        {&holder->_fruitObjects, &JuiceGameManager::FruitIndex, &JuiceGameManager::EnableFruit},
                        {&holder->_umbrellaObjects, &JuiceGameManager::UmbrellaIndex, &JuiceGameManager::EnableUmbrella}};
  for (const Part& p : parts) {
    // The variants start active, so the check on the first proves that the method turns others off
    // and does not merely turn the pick on.
    for (int i = 0; i < 3; ++i) p.list->emplace_back(GameObject::Create("Variant"));
    // The index is static, so its old value is kept here and written back after the checks, or the
    // 2 would leak into later tests.
    const int old = *p.pick;
    *p.pick = 2;
    (holder->*p.show)();
    EXPECT_FALSE((*p.list)[0]->activeSelf());
    EXPECT_TRUE((*p.list)[2]->activeSelf());
    *p.pick = old;
  }
}

}  // namespace
