// "Match the Food": what its boxes share lives as long as the run that made them.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"
#include "templates/matching/MatchingGameBox.h"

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
