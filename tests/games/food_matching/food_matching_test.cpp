// "Match the Food": what its boxes share lives as long as the run that made them.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"
#include "minigame/touch/HandTutorial.h"
#include "templates/matching/MatchingGameBox.h"
#include "templates/matching/MatchingMiniGame.h"

using namespace engine;
using game::MavoBase::GameTemplates::Matching::Scripts::MatchingGameBox;

TEST(FoodMatching, TheBoxesShareOneControllerThatEndsWithTheirRun) {
  std::weak_ptr<RuntimeAnimatorController> shared;
  {
    test::Harness h;
    scenes::RegisterAll();
    ASSERT_TRUE(h.LoadScene("FoodMatching"));
    auto boxes = FindObjectsOfType<MatchingGameBox>(true);
    ASSERT_GE(boxes.size(), 2u);
    auto* first = boxes[0]->GetComponent<Animator>();
    auto* second = boxes[1]->GetComponent<Animator>();
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->runtimeAnimatorController());
    EXPECT_EQ(first->runtimeAnimatorController(), second->runtimeAnimatorController());
    shared = first->runtimeAnimatorController();
  }
  // Kept by a static it would outlive the engine that made it.
  EXPECT_TRUE(shared.expired());
}

// A child who waits is shown a line from the first open box towards its partner.
TEST(FoodMatching, AChildWhoWaitsIsShownTheFirstOpenPair) {
  test::Harness h;
  scenes::RegisterAll();
  ASSERT_TRUE(h.LoadScene("FoodMatching"));
  auto* tutorial = FindObjectOfType<game::Common::Scripts::HandTutorial>();
  ASSERT_TRUE(tutorial && tutorial->_hand);
  GameObject* hand = tutorial->_hand.get();
  h.Advance(3);
  EXPECT_FALSE(hand->activeSelf());
  ASSERT_TRUE(h.StepUntil([&] { return hand->activeSelf(); }, 2.0));
  GameObject* left = GameObject::Find("LeftBox1");
  GameObject* right = GameObject::Find("RightBox1");
  ASSERT_TRUE(left && right);
  const Vector3 from = left->transform()->position(), to = right->transform()->position();
  EXPECT_NEAR(hand->transform()->position().x, from.x, 0.3f);
  h.Advance(0.6);
  const Vector3 now = hand->transform()->position();
  // On its way along the line between the two boxes.
  EXPECT_GT(now.x, from.x + 0.5f);
  EXPECT_LT(now.x, to.x);
}

// Every line a child draws is answered: a sound for a right and a wrong pair, another for the last.
TEST(FoodMatching, EveryRoundHasItsRightWrongAndLastPairSounds) {
  test::Harness h;
  scenes::RegisterAll();
  ASSERT_TRUE(h.LoadScene("FoodMatching"));
  auto rounds = FindObjectsOfType<game::MavoBase::GameTemplates::Matching::Scripts::MatchingMiniGame>(true);
  ASSERT_EQ(rounds.size(), 3u);
  for (auto* r : rounds) {
    SCOPED_TRACE(r->gameObject()->name());
    EXPECT_TRUE(r->correctPairMatchedClip);
    EXPECT_TRUE(r->wrongPairMatchedClip);
    EXPECT_TRUE(r->allPairsMatchedClip);
  }
}
