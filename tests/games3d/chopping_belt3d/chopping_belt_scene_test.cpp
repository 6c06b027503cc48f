// Chopping Belt as built: food comes along the belt, a held finger keeps the knife chopping and
// cutting what passes under it, the pieces ride on to the end and are gone, a stone is not
// cut; the frame's back button and the idle hand are there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games3d/chopping_belt3d/CuttingGame.h"
#include "games3d/chopping_belt3d/CustomCutting3D.h"
#include "games3d/chopping_belt3d/ChoppingBelt.h"
#include "minigame/touch/IdleHint.h"
#include "engine/input/test_pointer.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

using namespace engine;
using namespace game::CuttingGame;
using namespace game::CustomCutting3D;
using game::ChoppingBelt::ChoppingBeltGameManager;

namespace {

class ChoppingBeltScene : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("ChoppingBelt3D"));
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

TEST_F(ChoppingBeltScene, AHeldFingerCutsWhatPassesAndThePiecesRideToTheEnd) {
  auto* manager = FindObjectOfType<ChoppingBeltGameManager>();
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

// What each item under the knife does to the score, the belt, the knife and the splatter.
TEST_F(ChoppingBeltScene, EachKindOfItemAnswersTheKnifeInItsOwnWay) {
  enum class Kind { Food, Gift, Stone };
  const struct {
    const char* item;
    Kind kind;
  } cases[] = {{"Tomato", Kind::Food}, {"Gift", Kind::Gift}, {"Stone", Kind::Stone}};
  auto* layer = FindObjectOfType<CustomCuttingGameManager>();
  auto* score = FindObjectOfType<ScoreController>();
  ASSERT_TRUE(layer && score && layer->_knifeChanger && layer->splatterParticle);
  ASSERT_EQ(layer->_knifeChanger->knifeMeshes.size(), 3u);
  auto* knifeFilter = layer->_knifeChanger->GetComponent<MeshFilter>();
  ASSERT_TRUE(knifeFilter);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    int hard = 0, cuts = 0;
    auto l1 = blade->OnNonSlicibleItemCut.AddListener([&] { ++hard; });
    auto l2 = blade->OnItemCut.AddListener([&] { ++cuts; });
    for (GameObject* g : Riding()) Destroy(g);
    score->score = 10;
    const int best = score->highScore;
    const auto knifeBefore = knifeFilter->sharedMesh();
    // The item alone on the belt, just before the knife, the belt crawling.
    GameObject* item = game::ChoppingBelt::BuildItem(c.item);
    item->transform()->SetParent(moving->transform(), false);
    item->transform()->set_position({-0.3f, 1.08f, 0});
    moving->SetSpeed(0.2f);
    h.Step();
    test::Pointer finger(h);
    finger.Press(Finger());
    h.Advance(0.25);  // the first chop
    const float speed = moving->speed();
    h.Advance(0.5);
    finger.Release(Finger());
    h.Advance(0.2);
    blade->OnNonSlicibleItemCut.RemoveListener(l1);
    blade->OnItemCut.RemoveListener(l2);
    switch (c.kind) {
      case Kind::Food:
        EXPECT_GE(cuts, 1);
        EXPECT_EQ(score->score, 10 + cuts);
        EXPECT_EQ(layer->splatterParticle->main.startColor.color, layer->_colorArray[0]);
        EXPECT_EQ(knifeFilter->sharedMesh(), knifeBefore);
        break;
      case Kind::Gift:
        // A present pays more, brings the next knife and speeds the belt up for a while.
        EXPECT_GE(cuts, 1);
        EXPECT_EQ(score->score, 10 + 5 * cuts);
        EXPECT_EQ(knifeFilter->sharedMesh(), layer->_knifeChanger->knifeMeshes[static_cast<size_t>(cuts % 3)]);
        EXPECT_FLOAT_EQ(speed, layer->speedUp);
        break;
      case Kind::Stone:
        // Not cut; it answers the first chop only, costs points and slows the belt.
        EXPECT_EQ(cuts, 0);
        EXPECT_EQ(hard, 1);
        EXPECT_EQ(item->name(), "Stone");
        EXPECT_TRUE(item->GetComponent<NonSliceableItem>()->isInvoked());
        EXPECT_EQ(score->score, 7);
        EXPECT_FLOAT_EQ(speed, layer->speedDown);
        break;
    }
    EXPECT_EQ(score->scoreText->text, ScoreController::GenerateSpriteText(score->score));
    EXPECT_GE(score->highScore, best);
    // The belt goes back to its own speed after a change.
    h.Advance(2.5);
    if (c.kind != Kind::Food) EXPECT_FLOAT_EQ(moving->speed(), layer->defaultSpeed);
  }
}

TEST_F(ChoppingBeltScene, AnIdleChildIsShownAPressOverTheBelt) {
  auto* hint = FindObjectOfType<game::Common::Scripts::IdleHint>();
  ASSERT_NE(hint, nullptr);
  h.Advance(hint->idleSeconds + 0.5);
  EXPECT_TRUE(hint->Showing());
  test::Pointer(h).Press(Finger());
  EXPECT_FALSE(hint->Showing());
}

}  // namespace
