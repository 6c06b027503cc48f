// The victory burst: its controller is shared by the effects of a run and ends with it.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/testing/harness.h"
#include "minigame/VictoryEffect.h"

using namespace engine;

TEST(VictoryEffect, EffectsOfARunShareOneControllerThatEndsWithTheRun) {
  std::weak_ptr<RuntimeAnimatorController> shared;
  {
    test::Harness h;
    auto* a = game::MavoBase::Core::Scripts::BuildVictoryEffect()->GetComponent<Animator>();
    auto* b = game::MavoBase::Core::Scripts::BuildVictoryEffect()->GetComponent<Animator>();
    ASSERT_TRUE(a && b && a->runtimeAnimatorController());
    EXPECT_EQ(a->runtimeAnimatorController(), b->runtimeAnimatorController());
    shared = a->runtimeAnimatorController();
  }
  EXPECT_TRUE(shared.expired());
}
