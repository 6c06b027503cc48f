// The kit's extra stages in a step: a choice among picture buttons (taps while they pop up
// count, only the first tap picks, the row goes), a wait for an event, a pause, and the hand
// pointing at a choice while it waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigame/recipe/MoreStages.h"
#include "minigame/recipe/RecipeHint.h"
#include "minigame/recipe/RecipeSequence.h"
#include "minigame/recipe/SceneParts.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "scenes/scenes.h"

namespace {

using namespace engine;
using namespace game::RecipeKit;

// Records what the stages do, so the tests can check their order without looking inside the
// sequence. Each Do stage adds a word to `reached` as soon as the stage before it ends: "picked"
// after the tap, "ready" after the event, "waited" after the 1 s pause. `picks` holds the index
// handed over by each accepted tap, so a tap that was ignored leaves no trace there.
class ChoiceStep : public RecipeStep {
 public:
  std::vector<Ref<Transform>> _buttons;
  Event<> _ready;
  std::vector<int> picks;
  std::vector<std::string> reached;
  void Awake() override {
    WakeStages({Choose(*this, _buttons, [this](int i) { picks.push_back(i); }),
                Do([this] { reached.push_back("picked"); }),
                WaitFor(*this, _ready),
                Do([this] { reached.push_back("ready"); }),
                Wait(*this, 1.0f),
                Do([this] { reached.push_back("waited"); })});
  }
};

// The same row offered again for a second piece.
class TwoChoicesStep : public ChoiceStep {
 public:
  // The long Wait at the end keeps the step running while the test looks at the row after its
  // second pick.
  void Awake() override {
    WakeStages({Choose(*this, _buttons, [this](int i) { picks.push_back(i); }),
                Choose(*this, _buttons, [this](int i) { picks.push_back(i); }), Wait(*this, 5.0f)});
  }
};

template <class Step = ChoiceStep>
struct Kitchen {
  test::Harness h;
  test::Pointer finger{h};
  Step* step = nullptr;
  GameObject* sequence = nullptr;
  // The order matters: Awake hands `_buttons` to Choose, so the three buttons are hung before
  // SetActive(true) wakes the step. InitGame comes after that, and one more Step lets the first
  // stage begin.
  Kitchen() {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>()->eventMask =
        ~LayerMask::GetMask({"Interaction Layer"});
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    sequence = GameObject::Create("Sequence");
    step = StandardStep<Step>("Choice", sequence->transform(), "");
    // The row stands at y = 1 with x = -3, 0 and 3 for i = 0, 1 and 2, far enough apart for a tap
    // to hit one button.
    for (int i = 0; i < 3; ++i)
      step->_buttons.emplace_back(
          ChoiceButton("Choice" + std::to_string(i + 1), step->transform(), "icon.star", {-3.0f + 3.0f * static_cast<float>(i), 1}, 2.0f));
    step->gameObject()->SetActive(true);
    h.Step();
    step->MiniGame->InitGame();
    h.Step();
  }
  Vector3 At(int i) const { return step->_buttons[static_cast<size_t>(i)]->position(); }
};

TEST(MoreStages, TheFirstTapPicksEvenDuringThePopUpAndTheRowGoes) {
  Kitchen<> k;
  for (const auto& b : k.step->_buttons) EXPECT_TRUE(b->gameObject()->activeSelf()) << "the row pops up";
  // One step after the start the button is still below full size, which proves that the taps below
  // land during the pop-up.
  EXPECT_LT(k.step->_buttons[1]->localScale().x, 0.9f);
  k.finger.TapAt(k.At(1));
  k.finger.TapAt(k.At(2));
  EXPECT_EQ(k.step->picks, std::vector<int>{1}) << "one pick, the first";
  EXPECT_EQ(k.step->reached, std::vector<std::string>{"picked"});
  k.h.Advance(1.0);
  for (const auto& b : k.step->_buttons) EXPECT_NEAR(b->localScale().x, 0, 1e-3f) << b->name();
  k.finger.TapAt(k.At(0));
  EXPECT_EQ(k.step->picks, std::vector<int>{1}) << "a gone row takes no taps";
}

TEST(MoreStages, ARowOfferedAgainComesBackAtItsSizeAndPicksOnce) {
  Kitchen<TwoChoicesStep> k;
  k.finger.TapAt(k.At(1));
  // One second covers both the first row going away and the second offer growing back to scale 1.
  k.h.Advance(1.0);
  for (const auto& b : k.step->_buttons) EXPECT_NEAR(b->localScale().x, 1, 1e-3f) << b->name() << " is back";
  k.finger.TapAt(k.At(2));
  k.finger.TapAt(k.At(0));
  EXPECT_EQ(k.step->picks, (std::vector<int>{1, 2})) << "one pick per offer";
  k.h.Advance(1.0);
  for (const auto& b : k.step->_buttons) EXPECT_NEAR(b->localScale().x, 0, 1e-3f) << b->name();
}

TEST(MoreStages, AWaitForAnEventThenAPauseEndTheStepInTurn) {
  Kitchen<> k;
  bool ended = false;
  k.step->MiniGame->onGameComplete.AddListener(k.step, [&ended] { ended = true; });
  // If this early call were remembered, "ready" would follow "picked" at once and the check after
  // the first tap would fail.
  k.step->_ready.Invoke();  // before its stage: not waited for yet
  k.finger.TapAt(k.At(0));
  k.h.Advance(0.5);
  EXPECT_EQ(k.step->reached, std::vector<std::string>{"picked"});
  k.step->_ready.Invoke();
  EXPECT_EQ(k.step->reached, (std::vector<std::string>{"picked", "ready"}));
  // 0.9 s is short of the 1 s pause; the next 0.2 s brings the total to 1.1 s and passes it.
  k.h.Advance(0.9);
  EXPECT_EQ(k.step->reached.size(), 2u);
  k.h.Advance(0.2);
  EXPECT_EQ(k.step->reached.back(), "waited");
  EXPECT_TRUE(k.h.StepUntil([&] { return ended; }, 2.5));
}

TEST(MoreStages, TheHandPointsAtAChoiceWhileTheRowWaits) {
  Kitchen<> k;
  // The gesture is looked up from the sequence's transform, not the step's, and tests false when
  // no stage is waiting for the finger.
  auto g = WaitedGesture(k.sequence->transform());
  ASSERT_TRUE(g);
  EXPECT_LT(Vec3::Distance(g->from, k.At(0)), 0.05f);
  k.finger.TapAt(k.At(0));
  EXPECT_FALSE(WaitedGesture(k.sequence->transform())) << "nothing to do while the step waits for its event";
}

}  // namespace
