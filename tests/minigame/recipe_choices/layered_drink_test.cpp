// The fries' layered drink: layers grow while a juice button is held, the done button shows at
// its level and the glass stops when full; the layers stack in pouring order and the serving
// step builds the same glass. Presses after the end, a second finger and a second play.
#include <gtest/gtest.h>

#include <vector>

#include "minigame/recipe_choices/FrenchFriesGameManager.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::FrenchFriesGameManager;

namespace {

const Color kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlue(0, 0, 1, 1);

// Builds separate steps that share one poured glass through the static JuiceList. A step pours
// with InitializeJuice, harness time and StopJuiceFilling, and each finished layer is stored in
// the list with its height and colour. A later step can then rebuild the glass from the list.
// `fills` counts OnGlassFill over all the steps a test makes.
class LayeredDrink : public ::testing::Test {
 protected:
  // The list is static and would otherwise carry one test's layers into the next.
  void SetUp() override { FrenchFriesGameManager::JuiceList.clear(); }

  // A step's holder: a layer template starting at y scale `startY`, the glass, the pouring
  // liquid and the hidden done button.
  FrenchFriesGameManager* Step(float startY = 0) {
    auto* g = GameObject::Create("FriesStep");
    auto* holder = g->AddComponent<FrenchFriesGameManager>();
    // `startY` is captured by value because the template is run when a layer is made, after Step
    // has returned. The renderer sits on a child, so the tests read a layer's colour from its
    // first child and its height from the layer's own y scale.
    holder->_juiceTemplate = Prefab("Layer", [startY] {
      auto* layer = GameObject::Create("Layer");
      layer->transform()->set_localScale({2, startY, 1});
      GameObject::Create("Juice", layer->transform())->AddComponent<SpriteRenderer>();
      return layer;
    });
    holder->_juiceParent = GameObject::Create("Glass", g->transform())->transform();
    holder->_juiceLiquid = GameObject::Create("Liquid", g->transform())->AddComponent<SpriteRenderer>();
    auto* done = GameObject::Create("DoneButton", g->transform());
    done->SetActive(false);
    holder->_doneButton = done;
    holder->OnGlassFill.AddListener(holder, [this] { ++fills; });
    return holder;
  }
  SpriteRenderer* Swatch(Color c) {
    auto* r = GameObject::Create("Swatch")->AddComponent<SpriteRenderer>();
    r->set_color(c);
    return r;
  }
  std::vector<Transform*> Layers(FrenchFriesGameManager* step) {
    std::vector<Transform*> out;
    for (int i = 0; i < step->_juiceParent->childCount(); ++i) out.push_back(step->_juiceParent->GetChild(i));
    return out;
  }
  // Holds a juice button for `seconds` and lets go.
  void Pour(FrenchFriesGameManager* step, Color c, double seconds) {
    // A layer grows by about 1 unit a second from the template's start: with startY 0.2, half a
    // second gives about 0.7.
    step->InitializeJuice(Swatch(c));
    h.Advance(seconds);
    step->StopJuiceFilling();
  }

  test::Harness h{test::HarnessOptions{0.05}};
  int fills = 0;
};

TEST_F(LayeredDrink, OneHeldLayerShowsTheDoneButtonAtItsLevelAndFillsTheGlassByItself) {
  auto* step = Step(0);
  step->InitializeJuice(Swatch(kRed));
  EXPECT_EQ(step->_juiceLiquid->color(), kRed);
  // The button's level lies between the heights reached at 1.1 s and 1.25 s. The glass is still
  // open at 2.5 s and full at 2.65 s, which brackets the 2.6 checked below.
  h.Advance(1.1);
  EXPECT_FALSE(step->_doneButton->activeSelf());
  h.Advance(0.15);
  EXPECT_TRUE(step->_doneButton->activeSelf());
  h.Advance(1.25);
  EXPECT_FALSE(step->_juiceFilled);
  h.Advance(0.15);
  EXPECT_TRUE(step->_juiceFilled);
  EXPECT_EQ(fills, 1);
  // The layer is stored although StopJuiceFilling was not called: a full glass ends its own
  // pouring.
  ASSERT_EQ(FrenchFriesGameManager::JuiceList.size(), 1u);
  EXPECT_GE(FrenchFriesGameManager::JuiceList[0].FillHeight, 2.6f);
  // Growth comes in steps, so the layer may pass 2.6 by a little, but by no more than this margin.
  EXPECT_LT(FrenchFriesGameManager::JuiceList[0].FillHeight, 2.6f + 0.051f);
  EXPECT_EQ(FrenchFriesGameManager::JuiceList[0].FillColor, kRed);
  // The full glass takes nothing more.
  h.Advance(1.0);
  step->InitializeJuice(Swatch(kBlue));
  step->StopJuiceFilling();
  step->CompleteJuiceFilling();
  EXPECT_EQ(Layers(step).size(), 1u);
  EXPECT_EQ(FrenchFriesGameManager::JuiceList.size(), 1u);
  EXPECT_EQ(fills, 1) << "the glass is finished once";
}

TEST_F(LayeredDrink, LayersStackOnTopOfEachOtherAndAThirdFinishesTheGlass) {
  auto* step = Step(0);
  step->StopJuiceFilling();  // a release with nothing pouring
  EXPECT_TRUE(FrenchFriesGameManager::JuiceList.empty());
  Pour(step, kRed, 1.0);
  Pour(step, kGreen, 1.0);
  // The done button and the full mark go by the sum of the layers. Two pours of about 1.0 make
  // 2.0, past the button's level but short of 2.6.
  EXPECT_NEAR(step->_totalFillHeight, 2.0f, 0.06f);
  EXPECT_TRUE(step->_doneButton->activeSelf());
  EXPECT_FALSE(step->_juiceFilled);
  ASSERT_EQ(Layers(step).size(), 2u);
  EXPECT_FLOAT_EQ(Layers(step)[1]->localPosition().y, FrenchFriesGameManager::JuiceList[0].FillHeight);
  EXPECT_EQ(Layers(step)[1]->GetChild(0)->GetComponent<SpriteRenderer>()->color(), kGreen);
  step->InitializeJuice(Swatch(kBlue));
  // The third layer brings the total to about 2.5 here and to about 2.7 after the next 0.2 s, so
  // the glass fills in between.
  h.Advance(0.5);
  EXPECT_FALSE(step->_juiceFilled);
  h.Advance(0.2);
  EXPECT_TRUE(step->_juiceFilled);
  EXPECT_EQ(FrenchFriesGameManager::JuiceList.size(), 3u);
}

TEST_F(LayeredDrink, TheServingBuildsTheStoredLayersBottomFirst) {
  auto* empty = Step(0);
  empty->EnableJuice();
  EXPECT_TRUE(Layers(empty).empty()) << "nothing poured, nothing served";

  auto* filling = Step(0.2f);
  Pour(filling, kRed, 0.5);
  Pour(filling, kBlue, 0.8);
  filling->CompleteJuiceFilling();
  EXPECT_EQ(fills, 1);
  // A copy, so the checks on the served glass do not depend on what EnableJuice does to the list.
  const auto stored = FrenchFriesGameManager::JuiceList;
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_NEAR(stored[0].FillHeight, 0.7f, 0.06f) << "grown from the template's own start";

  auto* serving = Step(0.2f);
  serving->EnableJuice();
  auto layers = Layers(serving);
  ASSERT_EQ(layers.size(), 2u);
  // Running height of the layers below: 0 for the first layer, about 0.7 for the second.
  float y = 0;
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(layers[i]->localPosition().y, y);
    EXPECT_FLOAT_EQ(layers[i]->localScale().y, stored[i].FillHeight);
    EXPECT_FLOAT_EQ(layers[i]->localScale().x, 2);
    EXPECT_EQ(layers[i]->GetChild(0)->GetComponent<SpriteRenderer>()->color(), stored[i].FillColor);
    y += stored[i].FillHeight;
  }
  EXPECT_EQ(FrenchFriesGameManager::JuiceList.size(), 2u) << "serving keeps the glass";
}

TEST_F(LayeredDrink, ALayerStillPouringIsKeptWhenAnotherStartsOrTheChildTapsDone) {
  auto* step = Step(0);
  step->InitializeJuice(Swatch(kRed));
  h.Advance(0.6);
  // Starting green ends red and stores it at about 0.6. The list then holds one entry, because
  // green is still growing and is not stored until it ends.
  step->InitializeJuice(Swatch(kGreen));  // a second finger while the first still holds
  h.Advance(0.4);
  ASSERT_EQ(FrenchFriesGameManager::JuiceList.size(), 1u);
  EXPECT_NEAR(Layers(step)[1]->localPosition().y, FrenchFriesGameManager::JuiceList[0].FillHeight, 1e-5f);
  // Finishing by the button stores the green layer too, at about 0.4, which makes the total 1.0.
  step->CompleteJuiceFilling();
  ASSERT_EQ(FrenchFriesGameManager::JuiceList.size(), 2u);
  EXPECT_EQ(FrenchFriesGameManager::JuiceList[1].FillColor, kGreen);
  EXPECT_NEAR(step->_totalFillHeight, 1.0f, 0.06f);
  const float height = Layers(step)[1]->localScale().y;
  h.Advance(0.5);
  EXPECT_FLOAT_EQ(Layers(step)[1]->localScale().y, height) << "a finished glass stops growing";
}

TEST_F(LayeredDrink, APlayOfTheRecipeAgainPoursAFreshGlass) {
  auto* first = Step(0);
  Pour(first, kRed, 1.5);
  first->CompleteJuiceFilling();
  ASSERT_EQ(FrenchFriesGameManager::JuiceList.size(), 1u);
  auto* again = Step(0);
  // The list still holds the first glass's red layer here. A new holder must not stack on it, and
  // once its own layer is stored the list holds blue alone. A serving step, by contrast, reads the
  // list and keeps it.
  again->InitializeJuice(Swatch(kBlue));
  EXPECT_FLOAT_EQ(Layers(again)[0]->localPosition().y, 0) << "the new glass starts at its bottom";
  h.Advance(0.5);
  again->StopJuiceFilling();
  ASSERT_EQ(FrenchFriesGameManager::JuiceList.size(), 1u);
  EXPECT_EQ(FrenchFriesGameManager::JuiceList[0].FillColor, kBlue);
}

}  // namespace
