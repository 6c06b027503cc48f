// The apple pie's hooks: each acts once at 95 % of its state, the pan step enters the pan of the
// chosen type and gives the mixture's drop state to its drag step.
#include <gtest/gtest.h>

#include "minigame/cooking/CookingDragSetup.h"
#include "games/pies/apple_pie/ApplePieGameManager.h"
#include "games/pies/BlueberryPieGameBase.h"
#include "engine/anim/animator_data.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

namespace {

using engine::GameObject;
using game::ApplePieGameManager;
using game::BlueberryPieGame::BlueberryPieGameBase;

// Feeds the apple pie's state hooks with hand-made times and loads its pan step for each pan type.
// The fixture builds a manager, two steps, two tracing games and a drag setup, and wires them
// straight into the manager's fields. The hook tests pass infos from At to OnStateUpdate and read
// the active and enabled flags afterwards, while the pan test lets step four's real animator run.
// The chosen pan is a static that outlives each fixture, so the destructor puts it back to 0.
struct ApplePie {
  engine::test::Harness h;
  GameObject* game = nullptr;
  ApplePieGameManager* manager = nullptr;
  engine::Animator* threeAnimator = nullptr;
  engine::Animator* fourAnimator = nullptr;

  ApplePie() {
    scenes::RegisterAll();
    game = GameObject::Create("ApplePieGame");
    manager = game->AddComponent<ApplePieGameManager>();
    auto* three = GameObject::Create("StepThree", game->transform());
    threeAnimator = three->AddComponent<engine::Animator>();
    manager->_stepThree = three;
    manager->_stepThreeAnimator = threeAnimator;
    auto* four = GameObject::Create("StepFour", game->transform());
    // Hidden at first, so that finding it active later proves that a hook or the loader showed it.
    four->SetActive(false);
    fourAnimator = four->AddComponent<engine::Animator>();
    // Step four needs its real states because the pan test reads which one is current; step
    // three's times are made up, so its animator has no data.
    fourAnimator->set_runtimeAnimatorController(engine::AnimatorData::Load("Animators/ApplePie/StepFour"));
    manager->_stepFour = four;
    manager->_stepFourAnimator = fourAnimator;
    for (int i = 0; i < 2; ++i) {
      auto* trace = GameObject::Create("Trace" + std::to_string(i), three->transform());
      trace->SetActive(false);
      manager->_tracingGames.emplace_back(trace);
    }
    manager->_stepFourDraggingGame = GameObject::Create("DragMixture", game->transform())->AddComponent<game::CookingDragSetup>();
  }
  ~ApplePie() { BlueberryPieGameBase::SelectedPanType = 0; }

  // The whole part of normalizedTime counts finished loops and the fraction is the place in the
  // current one: 1.96 is 96 % through the second loop.
  static engine::AnimatorStateInfo At(float t) {
    engine::AnimatorStateInfo info;
    info.normalizedTime = t;
    return info;
  }
};

TEST(AppleCut, OpensItsTracingGameOnceAt95PercentEvenWhenTheStateLoops) {
  ApplePie a;
  game::AppleCut cut;
  // Index 1 rather than 0, so that a hook that ignored its index would open the wrong game and be
  // caught.
  cut._tracingGameIndex = 1;
  for (float t : {0.2f, 0.94f}) cut.OnStateUpdate(a.threeAnimator, ApplePie::At(t), 0);
  EXPECT_FALSE(a.manager->_tracingGames[1]->activeSelf()) << "a state cut off before 95 % loads nothing";
  EXPECT_TRUE(a.threeAnimator->enabled());
  cut.OnStateUpdate(a.threeAnimator, ApplePie::At(0.95f), 0);
  EXPECT_TRUE(a.manager->_tracingGames[1]->activeSelf());
  EXPECT_FALSE(a.manager->_tracingGames[0]->activeSelf());
  EXPECT_FALSE(a.threeAnimator->enabled()) << "the animation holds while the child cuts";
  // Both effects are undone by hand, so a second firing would show in either of them.
  a.manager->_tracingGames[1]->SetActive(false);
  a.threeAnimator->set_enabled(true);
  // 1.96 and 2.97 are past 95 % by their fraction as well as by their whole value, so only a hook
  // that remembers having acted stays quiet here.
  for (float t : {1.5f, 1.96f, 2.97f}) cut.OnStateUpdate(a.threeAnimator, ApplePie::At(t), 0);
  EXPECT_FALSE(a.manager->_tracingGames[1]->activeSelf()) << "later loops load nothing";
  EXPECT_TRUE(a.threeAnimator->enabled());
}

TEST(SpoonRotate, MovesToThePanStepOnce) {
  ApplePie a;
  game::SpoonRotate spoon;
  spoon.OnStateUpdate(a.threeAnimator, ApplePie::At(0.5f), 0);
  EXPECT_FALSE(a.manager->_stepFour->activeSelf());
  spoon.OnStateUpdate(a.threeAnimator, ApplePie::At(0.97f), 0);
  EXPECT_TRUE(a.manager->_stepFour->activeSelf());
  EXPECT_FALSE(a.manager->_stepThree->activeSelf());
  a.manager->_stepFour->SetActive(false);
  spoon.OnStateUpdate(a.threeAnimator, ApplePie::At(1.97f), 0);
  EXPECT_FALSE(a.manager->_stepFour->activeSelf());
}

struct PanCase {
  int type;
  const char* entry;
  const char* drop;
};
// GoogleTest finds this by argument lookup and prints the type in its messages instead of the raw
// bytes of the struct.
void PrintTo(const PanCase& c, std::ostream* os) { *os << c.type; }
class ApplePiePan : public ::testing::TestWithParam<PanCase> {};

TEST_P(ApplePiePan, ThePanStepEntersTheChosenPanAndDropsTheMixtureIntoIt) {
  const PanCase& c = GetParam();
  ApplePie a;
  // Has to be set before LoadStepFour, which logs the type and picks the drop state from it.
  BlueberryPieGameBase::SelectedPanType = c.type;
  a.manager->LoadStepFour();
  EXPECT_TRUE(a.h.LogContains("BlueberryPieGameBase.SelectedPanType: " + std::to_string(c.type)));
  EXPECT_EQ(a.manager->_stepFourDraggingGame->AnimationStateName, c.drop);
  // The drop state is ready as soon as the load returns, but the entry state is read from the
  // animator, which first gets two frames to enter it.
  a.h.Step(2);
  EXPECT_TRUE(a.fourAnimator->GetCurrentAnimatorStateInfo(0).IsName(c.entry));
}

// Type 5 lies outside 0 to 2 and expects the same two states as type 0. The names are compared as
// exact strings, so they must match the game's own letter for letter.
INSTANTIATE_TEST_SUITE_P(Pans, ApplePiePan,
                         ::testing::Values(PanCase{0, "1ApplePie_Pan_Enter_Heart", "2ApplePie_mixture_drop_Heart"},
                                           PanCase{1, "1ApplePie_Pan_Enter_Squere", "2ApplePie_mixture_drop_Square"},
                                           PanCase{2, "1ApplePie_Pan_Enter_Round", "2ApplePie_mixture_drop_Round"},
                                           PanCase{5, "1ApplePie_Pan_Enter_Heart", "2ApplePie_mixture_drop_Heart"}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

}  // namespace
