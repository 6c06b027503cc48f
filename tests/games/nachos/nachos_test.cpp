// The nachos' holder: the plate shown without a pick, the toppings restored to their colour and
// drawn, the 45-degree pushes of cut pieces, and the skip that ends the spots' animations.
#include <gtest/gtest.h>

#include <string>

#include "games/nachos/NachosGameManager.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween_animation.h"

using namespace engine;
using game::DarazerIzod::Scripts::Nachos::NachosGameManager;

namespace {

// The holder is built bare, without its scene, so each test fills just the lists and fields its
// calls read.
class NachosHolder : public ::testing::Test {
 protected:
  void SetUp() override { holder = GameObject::Create("Step")->AddComponent<NachosGameManager>(); }
  SpriteRenderer* Topping(const std::string& name) {
    auto* r = GameObject::Create(name)->AddComponent<SpriteRenderer>();
    // Dark, half transparent and switched off, so that restoring the colour and drawing the
    // topping can each be seen.
    r->set_color(Color(0.2f, 0.2f, 0.2f, 0.5f));
    r->set_enabled(false);
    return r;
  }
  test::Harness h;
  NachosGameManager* holder = nullptr;
};

TEST_F(NachosHolder, WithoutAPickTheSecondPlateShowsAndAPickAddsItsPlate) {
  // The plates start hidden, so a visible one was shown by EnablePlate.
  for (int i = 0; i < 3; ++i) {
    auto* p = GameObject::Create("Plate" + std::to_string(i));
    p->SetActive(false);
    holder->_plateList.emplace_back(p);
  }
  holder->EnablePlate();
  EXPECT_FALSE(holder->_plateList[0]->activeSelf());
  EXPECT_TRUE(holder->_plateList[1]->activeSelf());
  // PlateSelected is static and would carry over into later tests, so the old value is put back
  // after the call.
  const int old = NachosGameManager::PlateSelected;
  // Three plates give indices 0 to 2, so 5 lies past the end. The call must neither read the list
  // there nor hide the plate already shown.
  NachosGameManager::PlateSelected = 5;
  holder->EnablePlate();  // off the list: nothing changes
  NachosGameManager::PlateSelected = old;
  EXPECT_TRUE(holder->_plateList[1]->activeSelf());
}

TEST_F(NachosHolder, EachKindIsRestoredAndDrawnAndAllFourTogether) {
  // Pointers to the holder's own lists: filling them here fills what the holder works on, and
  // comparing addresses later tells the onions from the rest.
  game::RecipeChoices::RendererList* lists[] = {&holder->_oliveToppingsList, &holder->_onionToppingsList,
                                                &holder->_chilliToppingsList, &holder->_parsleyToppingsList};
  for (auto* list : lists)
    for (int i = 0; i < 2; ++i) list->emplace_back(Topping("Topping"));
  holder->EnableAllOnions();
  for (auto* list : lists)
    for (const auto& r : *list) {
      // The other three kinds must still be switched off, which shows that one kind's call does
      // not reach into another's list.
      const bool onion = list == &holder->_onionToppingsList;
      EXPECT_EQ(r->enabled(), onion);
      if (onion) EXPECT_EQ(r->color(), Color::white());
    }
  holder->EnableAllShadows();
  for (auto* list : lists)
    for (const auto& r : *list) EXPECT_TRUE(r->enabled());
  // This renderer is in none of the lists, so ChangeSpriteColor has to work on the one it is
  // given.
  auto* r = Topping("Chip");
  holder->ChangeSpriteColor(r);
  EXPECT_EQ(r->color(), Color::white());
}

TEST_F(NachosHolder, CutPiecesArePushedUpAndAsideAtFortyFiveDegrees) {
  auto body = [](const char* name) {
    auto* g = GameObject::Create(name);
    // Away from the origin on purpose: a push applied at the world's origin would turn the body,
    // and the spin check at the end would notice.
    g->transform()->set_position({1, 2, 0});
    auto* b = g->AddComponent<Rigidbody2D>();
    b->set_gravityScale(0);
    return b;
  };
  auto* left = body("Left");
  auto* right = body("Right");
  holder->AddForceLeft(left);
  holder->AddForceRight(right);
  // Equal parts sideways and up make the 45 degrees, at a speed of about 1.41. No step runs
  // between push and reading, so the push must show in the velocity at once.
  EXPECT_NEAR(left->velocity().x, -1, 1e-4f);
  EXPECT_NEAR(left->velocity().y, 1, 1e-4f);
  EXPECT_NEAR(right->velocity().x, 1, 1e-4f);
  EXPECT_NEAR(right->velocity().y, 1, 1e-4f);
  EXPECT_NEAR(left->angularVelocity(), 0, 1e-3f) << "pushed at its own place: no spin";
}

TEST_F(NachosHolder, TheSkipEndsTheSpotsWithTwoAnimationsAndLeavesTheOthers) {
  auto* spots = GameObject::Create("Spots");
  holder->_shadowObjects = spots->transform();
  auto spot = [&](bool withEnd) {
    // Built asleep, as in a step: the tweens are made from their fields when they wake.
    auto* g = GameObject::Create("Spot", spots->transform());
    g->SetActive(false);
    auto* pulse = g->AddComponent<TweenAnimation>();
    pulse->type = TweenAnimationType::Scale;
    pulse->endValueV3 = {1.2f, 1.2f, 1};
    pulse->duration = 0.5f;
    // Endless, so this pulse would never finish by itself and the skip has to deal with it.
    pulse->loops = -1;
    pulse->loopType = LoopType::Yoyo;
    if (withEnd) {
      auto* end = g->AddComponent<TweenAnimation>();
      end->type = TweenAnimationType::Scale;
      end->endValueV3 = {0, 0, 1};
      end->duration = 0.4f;
      // Does not start on waking; it is the second animation that the skip must set going.
      end->autoPlay = false;
    }
    g->SetActive(true);
    return g;
  };
  auto* ending = spot(true);
  auto* alone = spot(false);
  h.Advance(0.3);
  holder->SkipToEnd();
  // Longer than the end animation's 0.4 s. The lone pulse is then 0.9 s old, on its way back from
  // 1.2 and still above 1; at 1.0 s it would be back at exactly 1 and the check below would fail.
  h.Advance(0.6);
  EXPECT_NEAR(ending->transform()->localScale().x, 0, 1e-3f) << "the end animation played to its end";
  EXPECT_GT(alone->transform()->localScale().x, 1.0f) << "a spot with one animation goes on pulsing";
  EXPECT_TRUE(alone->GetComponent<TweenAnimation>()->tween.IsActive());
}

}  // namespace
