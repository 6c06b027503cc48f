/*
 * Checks the small parts that mini games are put together from: star progress, the tutorial hand,
 * delayed and chained events, looping sound, hiding by screen shape and shuffling. Each test
 * builds its few objects under its own harness, which also supplies the clock, so delays are
 * checked by advancing time and reading the state on both sides of a deadline. Objects are made
 * directly in the test, except for the hand, whose nested objects and hints are wired together in
 * a fixture under a build scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "minigame/hand_tutorial/HandTutorialHandler.h"
#include "minigame/LoopingAudio.h"
#include "minigame/MiniGameEvents.h"
#include "minigame/Shufflers.h"
#include "minigame/SmallComponents.h"
#include "minigame/StarProgressPanel.h"
#include "services/core/PlayerPrefsHandler.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"

using namespace engine;
using namespace game::MavoBase::Core::Scripts;
namespace HT = game::MavoBase::Core::Hand_Tutorial::Scripts;

TEST(StarProgress, FillsToTheTargetReportsEveryFullIncreaseAndNeverLeavesItsRange) {
  test::Harness h;
  auto* panel = GameObject::Create("Stars")->AddComponent<StarProgressPanel>();
  int reached = 0;
  panel->onTargetReached.AddListener([&] { ++reached; });
  // A decrease at zero is ignored and does not go negative.
  panel->DecreaseProgress();
  EXPECT_EQ(panel->CurrentProgress(), 0);
  for (int i = 0; i < 3; ++i) panel->IncreaseProgress();
  EXPECT_EQ(reached, 1);
  panel->IncreaseProgress();
  EXPECT_EQ(panel->CurrentProgress(), 3);
  EXPECT_EQ(reached, 2) << "again on every increase while full";
  // Counts down from 3 and not from 4: the increase while full was not stored, so two stars stay
  // filled.
  panel->DecreaseProgress();
  // Two filled stars, then the empty third; each pair is named after its place.
  std::vector<bool> filled;
  for (auto& s : panel->_completedStars) filled.push_back(s->activeSelf());
  EXPECT_EQ(filled, (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(panel->_initialStars[2]->activeSelf());
  EXPECT_EQ(panel->_initialStars[2]->name(), "Star 3");
  panel->ResetProgress();
  EXPECT_EQ(panel->CurrentProgress(), 0);
  // Three places with an initial and a completed star each make six children, and a reset neither
  // adds nor removes one.
  EXPECT_EQ(panel->transform()->childCount(), 6);
}

namespace {
// A hand (handler / holder / animated hand), a touch panel and two points.
struct HandFixture {
  // Declared first, so the engine is running before the constructor's body creates objects.
  test::Harness h;
  HT::HandTutorialHandler* hand;
  GameObject* panel;
  Transform *from, *to;
  HandFixture() {
    // The panel and the hints are assigned after AddComponent, so the wake has to wait for the end
    // of the constructor.
    BuildScope scope;
    auto* root = GameObject::Create("HandTutorial");
    auto* holder = GameObject::Create("Holder", root->transform());
    GameObject::Create("Hand", holder->transform())->AddComponent<Animator>();
    panel = GameObject::Create("TouchPanel");
    from = GameObject::Create("From")->transform();
    from->set_position({-2, 0, 0});
    to = GameObject::Create("To")->transform();
    to->set_position({3, 1, 0});
    hand = root->AddComponent<HT::HandTutorialHandler>();
    hand->touchPanel = panel;
    hand->handAnimations = {{HT::HandTutorialType::Tap, from, nullptr, 1}, {HT::HandTutorialType::Drag, from, to, 1}};
  }
  bool HandShown() { return hand->handAnimator->gameObject()->activeSelf(); }
};
}  // namespace

TEST(HandTutorial, PlaysItsHintsInTurnAndHidesAfterTheLast) {
  HandFixture f;
  EXPECT_FALSE(f.HandShown());
  EXPECT_FALSE(f.panel->activeSelf());
  // Switched on by hand, so that finding it off after the last hint proves the handler did it.
  f.panel->SetActive(true);
  f.hand->PlayNextTutorial();
  EXPECT_TRUE(f.HandShown());
  EXPECT_EQ(f.hand->transform()->position(), f.from->position());
  f.hand->PlayNextTutorial();
  // There are two hints, so the third call finds none left and hides both the hand and the panel.
  f.hand->PlayNextTutorial();
  EXPECT_FALSE(f.HandShown());
  EXPECT_FALSE(f.panel->activeSelf());
  f.hand->PlayTutorialAtIndex(5);
  EXPECT_TRUE(f.h.LogContains("PlayTutorialAtIndex: Index out of range"));
}

TEST(HandTutorial, ADragOfOneSecondRepeatsEvery2Point3Seconds) {
  HandFixture f;
  f.hand->PlayTutorialAtIndex(1);
  auto at = [&](Vector3 p) { return glm::distance(f.hand->transform()->position(), p) < 0.01f; };
  EXPECT_TRUE(at(f.from->position()));
  // The samples fall at 1.4, 2.25 and 2.35 s: the last two lie on either side of the 2.3 s at
  // which the drag starts over.
  f.h.Advance(1.4);
  EXPECT_TRUE(at(f.to->position()));
  f.h.Advance(0.85);
  EXPECT_TRUE(at(f.to->position())) << "resting at the end until 2.3 s";
  f.h.Advance(0.1);
  EXPECT_TRUE(at(f.from->position())) << "back at the start";
  f.hand->HideTutorial();
  // Longer than a full cycle of 2.3 s: a drag still repeating would have carried the hand away
  // from its start.
  f.h.Advance(3);
  EXPECT_TRUE(at(f.from->position()));
}

TEST(MiniGameEvents, OverlappingDelayedRequestsRaiseOnceAtTheFirstDeadline) {
  test::Harness h;
  auto* delayed = GameObject::Create("Delayed")->AddComponent<DelayedEvent>();
  delayed->invokeAtStart = false;
  std::vector<double> raised;
  delayed->event.AddListener([&] { raised.push_back(Time::time()); });
  double t0 = Time::time();
  delayed->InvokeDelayedEvent(1.0f);
  h.Advance(0.5);
  // Asked at 0.5 s, this request would fall due at 1.5 s. It neither postpones the pending one nor
  // adds a second event.
  delayed->InvokeDelayedEvent(1.0f);
  h.Advance(3);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_NEAR(raised[0] - t0, 1.0, 0.05);
}

TEST(MiniGameEvents, ASequenceRaisesInOrderAndABadIndexRaisesNothing) {
  test::Harness h;
  auto* seq = GameObject::Create("Sequence")->AddComponent<EventSequence>();
  std::vector<int> order;
  seq->events.resize(2);
  seq->events[0].AddListener([&] { order.push_back(0); });
  seq->events[1].AddListener([&] { order.push_back(1); });
  seq->InvokeEventSequence();
  EXPECT_EQ(order, (std::vector<int>{0, 1}));
  // Wired from a button as scene data does: the error is logged at the callback boundary.
  order.clear();
  // The callback boundary matters: the failure of InvokeAtIndex ends up in the log there and does
  // not break off the test.
  Event<> press;
  press.AddListener([seq] { seq->InvokeAtIndex(2); });
  press.Invoke();
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(h.LogContains("Index out of bounds, index: 2, length: 2"));
}

TEST(LoopingAudio, SilentWithSoundsOffFadesInToFourFifthsWithSoundsOn) {
  for (bool on : {false, true}) {
    test::Harness h;
    game::PlayerPrefsHandler::SetPrefValue(game::PrefsAttribute::SoundsStatus, on);
    auto* loop = GameObject::Create("Sizzle")->AddComponent<LoopingAudio>();
    // 4410 samples at 44100 a second last 0.1 s, so a source still playing after 0.6 s must have
    // looped.
    loop->audioClip = AudioClip::Create("sizzle", std::vector<int16_t>(4410, 0), 1, 44100);
    loop->PlaySound();
    h.Advance(0.6);
    EXPECT_EQ(loop->audioSource()->isPlaying(), on);
    if (on) EXPECT_FLOAT_EQ(loop->audioSource()->volume, 0.8f);
    // The loop flag is set even when the sound is off and nothing plays.
    EXPECT_TRUE(loop->audioSource()->loop);
  }
}

TEST(ScreenAspect, TabletsSwitchTheObjectOffWideScreensKeepIt) {
  struct Case {
    float aspect;
    bool kept;
  };
  for (Case c : {Case{4.0f / 3.0f, false}, Case{16.0f / 9.0f, true}}) {
    test::Harness h;
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->AddComponent<Camera>()->set_aspect(c.aspect);
    auto* go = GameObject::Create("WideOnly");
    go->AddComponent<DisableByScreenAspectRatio>();
    // No frame has passed since AddComponent, so the choice is made as the component wakes, and
    // the camera has to exist by then.
    EXPECT_EQ(go->activeSelf(), c.kept) << c.aspect;
  }
}

TEST(Shufflers, PlacesAreExchangedNeverLostAndInactiveChildrenTakePart) {
  std::set<float> firstChildPlaces;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    test::Harness h;
    // A fixed seed for each round makes the outcome repeatable.
    Random::InitState(seed);
    auto* root = GameObject::Create("Row");
    for (int i = 0; i < 4; ++i) {
      auto* c = GameObject::Create("c", root->transform());
      c->transform()->set_position({static_cast<float>(i), 0, 0});
      if (i == 3) c->SetActive(false);
    }
    root->AddComponent<ChildrenPositionShuffler>();  // shuffles at wake
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) xs.push_back(root->transform()->GetChild(i)->position().x);
    firstChildPlaces.insert(xs[0]);
    std::sort(xs.begin(), xs.end());
    // Sorted, the places must be the same four as before: a lost or doubled one would show up
    // here.
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 3}));
  }
  // This also proves that the inactive child takes part: the first child can only get to place 3
  // if the inactive one gives it up.
  EXPECT_EQ(firstChildPlaces.size(), 4u) << "every place comes up for the first child";
}
