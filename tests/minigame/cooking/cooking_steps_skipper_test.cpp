// The skip button of a cooking step, driven by its animator's states, and finger gestures
// turned into scene events.
#include <string>
#include <vector>

#include "minigame/cooking/CookingDragSetup.h"
#include "minigame/cooking/CookingStepsSkipper.h"
#include "minigame/cooking/CookingSwipeSetup.h"
#include "minigame/cooking/DraggingGameHandler.h"
#include "minigame/GameSequenceHandler.h"
#include "services/analytics/AnalyticsHandler.h"
#include "engine/anim/animator_data.h"
#include "scenes/scenes.h"
#include "tests/minigame/touch/touch_fixture.h"

using namespace touchkit;
using engine::Animator;
using engine::GameObject;
using game::CookingStepsSkipper;
using game::CookingSwipeSetup;

namespace {

// 01 and 02 are playable steps that load the skipper for index 0 and 1; 03 unloads it; the
// skip targets are 10 and 20.
constexpr const char* kStepData = R"({
  "name": "SkipperStep",
  "clips": {"Hold": {"length": 1, "loop": true}},
  "default": "00_Enter",
  "parameters": [{"name": "Next", "type": "Trigger"}],
  "states": [
    {"name": "00_Enter", "clip": "Hold"},
    {"name": "01_Pour", "clip": "Hold", "behaviours": [{"type": "StepsSkipperBehaviour", "loadSkipper": true, "index": 0}]},
    {"name": "02_Stir", "clip": "Hold", "behaviours": [{"type": "StepsSkipperBehaviour", "loadSkipper": true, "index": 1}]},
    {"name": "03_Bake", "clip": "Hold", "behaviours": [{"type": "StepsSkipperBehaviour", "loadSkipper": false}]},
    {"name": "10_After_Pour", "clip": "Hold"},
    {"name": "20_After_Stir", "clip": "Hold"}
  ]
})";

// Counts the queued skip events. When a string is passed in, the name from the last matching event
// wins, and the string is left untouched if no event carries a sequence_name, so a caller can
// preset it to tell a missing name from an empty one. std::get throws if that parameter holds
// something other than a string.
int SkipEvents(std::string* sequenceName = nullptr) {
  int n = 0;
  for (auto& e : game::AnalyticsHandler::EventQueue()) {
    if (e.EventName != "skip_button_pressed") continue;
    ++n;
    for (auto& p : e.Parameters)
      if (p.name == "sequence_name" && sequenceName) *sequenceName = std::get<std::string>(p.value);
  }
  return n;
}

// "IceSequence(Clone)" (the sequence) > "Step" (animator, drag steps) > "Skipper" > "SkipButton".
class StepsSkipper : public ::testing::Test {
 protected:
  // Builds the hierarchy once per test. The scene types are registered before anything is created,
  // and the skipper gets its button and actions before a test plays the first state.
  StepsSkipper() : scene(h) {
    scenes::RegisterAll();
    // The event queue is static and outlives a test, so it is emptied here. Without this, counts
    // such as SkipEvents() == 1 would include skips left by an earlier test.
    game::AnalyticsHandler::EventQueue().clear();
    engine::BuildScope build;
    // The name carries the clone suffix on purpose: the reported sequence name is expected without
    // it.
    auto* sequence = GameObject::Create("IceSequence(Clone)");
    sequence->AddComponent<game::MavoBase::Core::Scripts::GameSequenceHandler>();
    step = GameObject::Create("Step", sequence->transform());
    animator = step->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(engine::AnimatorData::Parse(kStepData, "skipper step"));

    // The bowl covers x from 2 to 4 and the cup x from -3.5 to -2.5, so the two do not touch at
    // the start and the drag cannot count as finished by itself.
    auto* bowl = Piece("Bowl", {3, 0}, {2, 2});
    cup = Piece("Cup", {-3, 0}, {1, 1});
    dragging = step->AddComponent<game::DraggingGameHandler>();
    auto* pour = GameObject::Create("PourDrag", step->transform())->AddComponent<game::CookingDragSetup>();
    pour->Animator = animator;
    pour->Tag = "Bowl";
    pour->AnimationStateName = "10_After_Pour";
    pour->DraggableTransform = cup->transform();
    pour->ContainerTransform = bowl->transform();
    // The list position is the number LoadDraggingGame takes, so the pour drag is game 0.
    dragging->_draggingGames = {pour};

    auto* s = GameObject::Create("Skipper", step->transform());
    skipper = s->AddComponent<CookingStepsSkipper>();
    auto* b = GameObject::Create("SkipButton", s->transform());
    // The button starts at scale zero and not interactable, so a test that finds it grown and
    // pressable has seen the skipper load it.
    b->transform()->set_localScale({0, 0, 0});
    button = b->AddComponent<engine::Button>();
    button->set_interactable(false);
    skipper->_skipButton = button;
    skipper->_hasAnimator = true;
    // The list must be sized before the entries are filled in by index. Positions 0 and 1 match
    // the "index" values that states 01_Pour and 02_Stir pass on in kStepData.
    skipper->_animationActions.resize(2);
    skipper->_animationActions[0].AnimationStateName = "10_After_Pour";
    // Only the first action is given a drag to close. The second keeps the field's default.
    skipper->_animationActions[0].DraggingGameHandler = dragging;
    // Each listener records its own index instead of raising a counter, so a skip that ran the
    // wrong action shows up as a different value in raised.
    skipper->_animationActions[0].OnSkipPress.AddListener(s, [this] { raised.push_back(0); });
    skipper->_animationActions[1].AnimationStateName = "20_After_Stir";
    skipper->_animationActions[1].OnSkipPress.AddListener(s, [this] { raised.push_back(1); });
  }

  GameObject* Piece(const char* name, Vector2 at, Vector2 size) {
    auto* g = GameObject::Create(name, step->transform());
    g->transform()->set_position({at, 0});
    g->AddComponent<engine::SpriteRenderer>();
    g->AddComponent<engine::BoxCollider2D>()->set_size(size);
    return g;
  }
  // Plays the state from its beginning on layer 0, then runs two frames so that the state's
  // behaviour has acted before the caller looks. Animations the behaviour starts are not finished
  // by then, which is why tests that check the scale advance another 0.6 seconds.
  void Enter(const char* state) {
    animator->Play(state, 0, 0);
    h.Step(2);
  }
  bool In(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
  // Reads x alone, which is enough as long as the button is scaled evenly on its axes.
  float Scale() const { return button->transform()->localScale().x; }

  // The harness has to stay the first member: scene is constructed from it, and members are built
  // in declaration order and destroyed in reverse.
  engine::test::Harness h;
  TouchScene scene;
  GameObject *step = nullptr, *cup = nullptr;
  Animator* animator = nullptr;
  game::DraggingGameHandler* dragging = nullptr;
  CookingStepsSkipper* skipper = nullptr;
  engine::Button* button = nullptr;
  std::vector<int> raised;
};

TEST_F(StepsSkipper, AStateShowsTheButtonAndASkipJumpsClosesTheDragAndReportsOnce) {
  // The drag is opened by hand before the state is entered. The skip must have an open drag to
  // close, or the later check that isDraggable is false would prove nothing.
  dragging->LoadDraggingGame(0);
  Enter("01_Pour");
  h.Advance(0.6);
  EXPECT_TRUE(skipper->_skipperLoaded);
  EXPECT_TRUE(button->interactable());
  EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
  // The fixture puts no Draggable on the cup, so finding one shows that the drag setup added it.
  // The pointer is kept and read again after the skip, so the component has to survive being
  // closed.
  auto* draggable = cup->GetComponent<Draggable>();
  ASSERT_NE(draggable, nullptr);
  EXPECT_TRUE(draggable->isDraggable);

  button->Press();
  h.Step(2);
  EXPECT_TRUE(In("10_After_Pour"));
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(raised, std::vector<int>{0});
  EXPECT_FALSE(draggable->isDraggable) << "the skipped step's drag is closed";
  std::string name;
  EXPECT_EQ(SkipEvents(&name), 1);
  EXPECT_EQ(name, "IceSequence") << "the sequence's name without the clone mark";
  // By now the animations started by the press have had time to end. A pulse that finished after
  // the hide would leave the scale above zero.
  h.Advance(0.6);
  EXPECT_NEAR(Scale(), 0.0f, 1e-3f) << "the hide outlasts the pulse";
  EXPECT_FALSE(skipper->_skipperLoaded);

  // The button object still exists at scale zero, so the press is really sent. Both the event
  // count and raised must stay as they were.
  button->Press();
  h.Step(2);
  EXPECT_EQ(SkipEvents(), 1) << "an unloaded skipper cannot be pressed again";
  EXPECT_EQ(raised.size(), 1u);
}

TEST_F(StepsSkipper, ASecondLoadKeepsTheFirstStepAndAnUnloadingStateHidesTheButton) {
  Enter("01_Pour");
  // This state asks for index 1 while index 0 is still loaded. If the later load won, the press
  // would jump to 20_After_Stir and raised would hold 1.
  Enter("02_Stir");
  button->Press();
  h.Step(2);
  EXPECT_TRUE(In("10_After_Pour")) << "the first load's index stays";
  EXPECT_EQ(raised, std::vector<int>{0});

  // The skip above unloaded the skipper, so the same state can now load it afresh, and the button
  // grows back to full size.
  Enter("02_Stir");
  h.Advance(0.6);
  EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
  Enter("03_Bake");
  h.Advance(0.6);
  EXPECT_FALSE(skipper->_skipperLoaded);
  EXPECT_FALSE(button->interactable());
  EXPECT_NEAR(Scale(), 0.0f, 1e-3f);
  button->Press();
  h.Step(2);
  // The one event and the single 0 in raised both come from the press in the first half. The press
  // after 03_Bake adds nothing.
  EXPECT_EQ(SkipEvents(), 1);
  EXPECT_EQ(raised, std::vector<int>{0});
}

TEST_F(StepsSkipper, WithoutAnAnimatorASkipRaisesTheSkippersOwnEventAndABadIndexIsLogged) {
  int own = 0;
  skipper->OnSkipPress.AddListener(step, [&] { ++own; });
  // The flag only changes what a skip does. The step's animator keeps running, so 01_Pour still
  // loads the skipper and the press gets through, but the skipper's own event is raised in place
  // of the action's.
  skipper->_hasAnimator = false;
  Enter("01_Pour");
  button->Press();
  h.Step(2);
  EXPECT_EQ(own, 1);
  EXPECT_TRUE(raised.empty());
  EXPECT_TRUE(In("01_Pour")) << "nothing jumps without an animator";

  skipper->_hasAnimator = true;
  // The flag is back on so that the call reaches the action list. That list has two entries, so 7
  // is past the end and must be logged without a jump or a crash.
  skipper->SkipStep(7);
  EXPECT_TRUE(h.LogContains("no step 7"));
  EXPECT_TRUE(In("01_Pour"));
}

TEST(StepsSkipperAlone, OutsideASequenceTheEventCarriesAnEmptyName) {
  engine::test::Harness h;
  game::AnalyticsHandler::EventQueue().clear();
  auto* g = GameObject::Create("Skipper");
  auto* skipper = g->AddComponent<CookingStepsSkipper>();
  auto* button = GameObject::Create("SkipButton", g->transform())->AddComponent<engine::Button>();
  skipper->_skipButton = button;
  h.Step();
  // The skipper is loaded directly, as there is no animator state to do it and no sequence handler
  // above it to take a name from.
  skipper->LoadSkipper(0);
  button->Press();
  // The preset separates two outcomes: "unset" would remain if the event had no sequence_name at
  // all, while an empty string means the parameter was sent with nothing in it.
  std::string name = "unset";
  EXPECT_EQ(SkipEvents(&name), 1);
  EXPECT_EQ(name, "");
}

class SwipeSetup : public ::testing::Test {
 protected:
  SwipeSetup() : pointer(h) {
    engine::Screen::SetResolution(1280, 720);
    swipe = GameObject::Create("Swipes")->AddComponent<CookingSwipeSetup>();
    // The object is switched off again right after the component is added, so each test can choose
    // its flags first and have them in place when it switches the object on.
    swipe->gameObject()->SetActive(false);
    // Names and events are paired by position and the loop bound is written out as 10. A new event
    // needs a place at the same position in both arrays and a higher bound.
    const char* names[] = {"Up", "Down", "Right", "Left", "SwipingUp", "SwipingDown", "SwipingRight", "SwipingLeft",
                           "Swiping", "NotSwiping"};
    engine::Event<>* events[] = {&swipe->OnSwipeUp,        &swipe->OnSwipeDown,       &swipe->OnSwipeRight,
                                 &swipe->OnSwipeLeft,      &swipe->SwipingUpEvent,    &swipe->SwipingDownEvent,
                                 &swipe->SwipingRightEvent, &swipe->SwipingLeftEvent, &swipe->SwipingEvent,
                                 &swipe->NotSwipingEvent};
    for (int i = 0; i < 10; ++i) {
      // The name is copied into each listener because the loop variable is gone by the time an
      // event fires.
      std::string n = names[i];
      events[i]->AddListener(swipe, [this, n] { seen.push_back(n); });
    }
  }
  int Count(const std::string& n) const { return static_cast<int>(std::count(seen.begin(), seen.end(), n)); }

  engine::test::Harness h;
  engine::test::Pointer pointer;
  CookingSwipeSetup* swipe = nullptr;
  std::vector<std::string> seen;
};

// The two axes are judged apart. An offset of 40 beside 200 raises nothing for the smaller axis,
// while -80 beside 90 raises both. The comparison is exact, so the vertical event must also come
// before the horizontal one.
TEST_F(SwipeSetup, AFinishedSwipeRaisesOneEventPerAxisPastTheThreshold) {
  swipe->_useSingleSwipeEvents = true;
  swipe->gameObject()->SetActive(true);
  struct Case {
    Vector2 by;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{90, 20}, {"Right"}},
      {{-30, -200}, {"Down"}},
      {{40, 200}, {"Up"}},
      {{3, 4}, {}},  // too short for a swipe
      {{100, 100}, {"Up", "Right"}},
      {{-80, 90}, {"Up", "Left"}},
  };
  // The centre of the 1280x720 screen. The longest case moves 200 pixels vertically, so the finger
  // stays between y = 160 and y = 560 and never leaves the screen.
  const Vector2 from{640, 360};
  for (const Case& c : cases) {
    seen.clear();
    pointer.Drag(from, from + c.by, 4);
    h.Step();
    EXPECT_EQ(seen, c.expected) << c.by.x << ", " << c.by.y;
  }
  // Switching the object off has to detach it from the finger. The drag that follows is 200 pixels
  // to the right and would otherwise raise "Right".
  swipe->gameObject()->SetActive(false);
  seen.clear();
  pointer.Drag(from, from + Vector2(200, 0), 4);
  EXPECT_TRUE(seen.empty()) << "a disabled setup listens to nothing";
}

TEST_F(SwipeSetup, EveryFrameAMovingFingerRaisesTheChosenDirectionAndSwipingAFingerAtRestNotSwiping) {
  swipe->_useSwipingEvents = true;
  swipe->_swipingDirection = CookingSwipeSetup::SwipingDirection::Down;
  swipe->gameObject()->SetActive(true);
  pointer.Press({640, 360});
  // Whatever the press frame itself raised is dropped, so the next check sees only the move.
  seen.clear();
  // From y = 360 to 357 is three pixels down, which matches the chosen direction. The direction's
  // event is expected before the general one.
  pointer.Move({640, 357});
  EXPECT_EQ(seen, (std::vector<std::string>{"SwipingDown", "Swiping"}));
  seen.clear();
  // A frame in which the finger is held but does not move.
  h.Step();
  EXPECT_EQ(seen, std::vector<std::string>{"NotSwiping"});
  seen.clear();
  pointer.Move({645, 357});
  EXPECT_EQ(seen, std::vector<std::string>{"Swiping"}) << "sideways is not down";
  pointer.Release({645, 357});
  // The release frame is not judged either. The two frames after it run without a finger and must
  // stay silent.
  seen.clear();
  h.Step(2);
  EXPECT_TRUE(seen.empty()) << "no finger, no events";
  EXPECT_EQ(Count("SwipingUp") + Count("SwipingLeft") + Count("SwipingRight"), 0);
}

}  // namespace
