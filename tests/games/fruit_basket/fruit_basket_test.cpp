// "Fruit Basket": fruit falls one at a time, the basket follows a finger, catches fill the stars
// and end the round, a fruit on the grass is a miss.
#include <gtest/gtest.h>

#include "games/fruit_basket/FruitBasketGame.h"
#include "minigame/MiniGame.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::FruitBasket::FruitBasketRound;
using game::MavoBase::Core::Scripts::MiniGame;

namespace {

// Plays the "FruitBasket" scene step by step: a fixture waits for a round by name, then picks the
// next falling fruit from among the children of the round's spawner. The test writes the basket's
// position directly instead of sending touches, so it decides whether a fruit is missed or caught.
// The miss is provoked first, so the catch after it also shows that the two counts stay apart.
class FruitBasket : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("FruitBasket"));
    engine::test::MainCamera();
    h.Step();
  }
  FruitBasketRound* Round(const char* name) {
    FruitBasketRound* round = nullptr;
    const bool on = h.StepUntilReal([&] {
      for (auto* r : FindObjectsOfType<FruitBasketRound>())
        if (r->gameObject()->name() == name) round = r;
      return round != nullptr;
    });
    return on ? round : nullptr;
  }
  // The first falling fruit, within 10 s.
  Transform* NextFruit(FruitBasketRound* round) {
    for (int i = 0; i < 600; ++i) {
      Transform* s = round->spawner->transform();
      for (int k = 0; k < s->childCount(); ++k) {
        auto* body = s->GetChild(k)->GetComponent<Rigidbody2D>();
        // A child without a body, or whose body is not Dynamic, is passed over, so a fruit that is
        // not falling is not returned.
        if (body && body->bodyType() == RigidbodyType2D::Dynamic) return s->GetChild(k);
      }
      h.Step();
    }
    return nullptr;
  }
  test::Harness h;
};

TEST_F(FruitBasket, AFruitUnderTheBasketIsCaughtAndOneOnTheGrassIsAMiss) {
  FruitBasketRound* round = Round("Orchard");
  ASSERT_NE(round, nullptr);
  Transform* fruit = NextFruit(round);
  ASSERT_NE(fruit, nullptr);
  EXPECT_EQ(fruit->gameObject()->name(), "Fruit(Clone)");
  // Left alone it reaches the grass.
  Transform* basket = round->basket->transform();
  // The basket goes 4 units to the fruit's right, or to its left when that would pass halfWidth.
  // With a halfWidth of 6, a fruit at x 1 puts it at 5, and a fruit at x 3 puts it at -1, since 7
  // is over 6.
  basket->set_position({fruit->position().x + 4.0f > round->halfWidth ? fruit->position().x - 4.0f : fruit->position().x + 4.0f,
                        basket->position().y, 0});
  Ref<Transform> missed = fruit;
  for (int i = 0; i < 900 && round->Missed() == 0; ++i) h.Step();
  EXPECT_EQ(round->Missed(), 1);
  EXPECT_EQ(round->Caught(), 0);

  fruit = NextFruit(round);
  ASSERT_NE(fruit, nullptr);
  for (int i = 0; i < 900 && round->Caught() == 0; ++i) {
    // The fruit's x is read again before every step, so the basket stays beneath it even if it
    // drifts.
    basket->set_position({fruit->position().x, basket->position().y, 0});
    h.Step();
  }
  EXPECT_EQ(round->Caught(), 1);
  EXPECT_EQ(round->basket->Objects().size(), 1u);
  EXPECT_EQ(round->Missed(), 1);
}

}  // namespace
