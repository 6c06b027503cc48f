// Fruit Chop as built: food comes along the belt, a held finger keeps the knife chopping and
// cutting what passes under it, the pieces ride on to the end and are gone, a stone is not
// cut; the frame's back button and the idle hand are there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games3d/fruit_chop3d/CuttingGame.h"
#include "games3d/fruit_chop3d/FruitChop.h"
#include "minigame/touch/IdleHint.h"
#include "engine/input/test_pointer.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

using namespace engine;
using namespace game::CuttingGame;
using game::FruitChop::FruitChopGameManager;

namespace {

class FruitChopScene : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("FruitChop3D"));
    h.Advance(0.2);
    blade = FindObjectOfType<Blade>();
    spawner = FindObjectOfType<ItemSpawner>();
    moving = FindObjectOfType<MovingParent>();
    ASSERT_TRUE(blade && spawner && moving);
  }
  // What the belt carries: the items, and the pieces that tumble on it.
  std::vector<GameObject*> Riding() const {
    std::vector<GameObject*> out;
    for (Transform* t : {moving->transform(), GameObject::Find("Pieces")->transform()})
      for (int i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->gameObject());
    return out;
  }
  int Pieces() const {
    int n = 0;
    for (GameObject* g : Riding()) n += g->name() == "LeftSide" || g->name() == "RightSide" ? 1 : 0;
    return n;
  }
  // Over the belt, away from the back button.
  static Vector2 Finger() { return {640, 300}; }
  test::Harness h;
  Blade* blade = nullptr;
  ItemSpawner* spawner = nullptr;
  MovingParent* moving = nullptr;
};

TEST_F(FruitChopScene, AHeldFingerCutsWhatPassesAndThePiecesRideToTheEnd) {
  auto* manager = FindObjectOfType<FruitChopGameManager>();
  ASSERT_TRUE(manager && manager->_backButton);
  EXPECT_TRUE(manager->_backButton->activeSelf());
  ASSERT_EQ(Riding().size(), 1u);  // the belt starts filling at once
  // The knife's cut stands across the belt at a slant, its ray straight down.
  EXPECT_NEAR(blade->transform()->forward().y, -1, 1e-4f);
  EXPECT_GT(blade->transform()->right().x, 0.6f);
  EXPECT_NEAR(blade->transform()->right().y, 0, 1e-4f);

  // Wait for the first item to come under the knife, then hold.
  h.Advance(5.0);
  KnifeStroke* stroke = blade->_bladeController->_downTweensAnimation.get();
  ASSERT_TRUE(stroke && stroke->knife);
  const float up = stroke->knife->position().y;
  test::Pointer finger(h);
  finger.Press(Finger());
  float lowest = up;
  for (int i = 0; i < 60 * 4; ++i) {
    h.Step();
    lowest = std::min(lowest, stroke->knife->position().y);
  }
  EXPECT_LT(lowest, up - 1.0f);  // the knife chops down
  const int cut = Pieces();
  EXPECT_GE(cut, 4);
  finger.Release(Finger());
  h.Advance(0.5);
  EXPECT_NEAR(stroke->knife->position().y, up, 1e-3f);
  EXPECT_FALSE(blade->_bladeController->IsHold());
  // The pieces tumble onto the belt and stay on it.
  for (GameObject* g : Riding())
    if (g->GetComponent<Rigidbody>() && g->GetComponent<MeshFilter>()->sharedMesh()->vertexCount() > 0) {
      const Bounds b = BoundsOfRenderersInChildren(g);
      EXPECT_GT(b.center.y, 1.0f) << g->name();
      EXPECT_LT(std::abs(b.center.z), 0.9f) << g->name();
    }

  // Nothing is cut without the finger, and what was cut is carried off the belt's end.
  h.Advance(12.0);
  EXPECT_EQ(Pieces(), 0);
  EXPECT_LE(Riding().size(), 9u);
}

TEST_F(FruitChopScene, AStoneIsNotCut) {
  int hard = 0, cuts = 0;
  blade->OnNonSlicibleItemCut.AddListener([&] { ++hard; });
  blade->OnItemCut.AddListener([&] { ++cuts; });
  // A stone first on the belt, under the knife.
  for (GameObject* g : Riding()) Destroy(g);
  GameObject* stone = game::FruitChop::BuildItem("Stone");
  stone->transform()->SetParent(moving->transform(), false);
  stone->transform()->set_position({-0.3f, 1.08f, 0});
  moving->SetSpeed(0.2f);
  h.Step();
  test::Pointer finger(h);
  finger.Press(Finger());
  h.Advance(1.5);
  finger.Release(Finger());
  EXPECT_EQ(hard, 1);
  EXPECT_EQ(cuts, 0);
  EXPECT_EQ(stone->name(), "Stone");
  EXPECT_TRUE(stone->GetComponent<NonSliceableItem>()->isInvoked());
}

TEST_F(FruitChopScene, AnIdleChildIsShownAPressOverTheBelt) {
  auto* hint = FindObjectOfType<game::Common::Scripts::IdleHint>();
  ASSERT_NE(hint, nullptr);
  h.Advance(hint->idleSeconds + 0.5);
  EXPECT_TRUE(hint->Showing());
  test::Pointer(h).Press(Finger());
  EXPECT_FALSE(hint->Showing());
}

}  // namespace
