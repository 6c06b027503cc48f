// The hand shows the gesture a game waits for once nobody has touched the screen for a while,
// follows the gesture as it changes, and goes at the next touch.
#include <gtest/gtest.h>

#include <optional>

#include "engine/input/test_pointer.h"
#include "engine/testing/harness.h"
#include "minigame/touch/IdleHint.h"

using namespace engine;
using game::Common::Scripts::BuildHandTutorial;
using game::Common::Scripts::IdleHint;

TEST(IdleHint, TheHandShowsTheAwaitedGestureAfterTheWaitAndGoesAtATouch) {
  test::Harness h;
  test::Pointer pointer{h};
  GameObject* hand = nullptr;
  {
    BuildScope scope;
    hand = BuildHandTutorial()->transform()->GetChild(0)->gameObject();
  }
  std::optional<IdleHint::Gesture> awaited = IdleHint::Gesture{{-2, 0, 0}, {3, 1, 0}};
  auto* hint = GameObject::Create("Hint")->AddComponent<IdleHint>();
  hint->gesture = [&] { return awaited; };
  h.Step();
  EXPECT_FALSE(hand->activeSelf());

  h.Advance(3.8);
  EXPECT_FALSE(hand->activeSelf()) << "not before the wait is over";
  ASSERT_TRUE(h.StepUntil([&] { return hand->activeSelf(); }, 0.5));
  const Vector3 start = hand->transform()->position();
  EXPECT_NEAR(start.x, -2, 0.3f);
  h.Advance(0.5);
  EXPECT_GT(hand->transform()->position().x, start.x + 0.5f) << "it moves along the drag";

  // A touch anywhere puts it away and starts the wait again.
  pointer.Tap({100, 100});
  h.Step();
  EXPECT_FALSE(hand->activeSelf());
  h.Advance(3.0);
  EXPECT_FALSE(hand->activeSelf());

  // The game now waits for a tap elsewhere: the hand goes there.
  awaited = IdleHint::Gesture{{1, -1, 0}, {1, -1, 0}};
  ASSERT_TRUE(h.StepUntil([&] { return hand->activeSelf(); }, 1.5));
  EXPECT_NEAR(hand->transform()->position().x, 1, 0.05f);
  EXPECT_NEAR(hand->transform()->position().y, -1, 0.05f);

  // Nothing awaited (a transition, the end of the round): no hand.
  awaited.reset();
  h.Step();
  EXPECT_FALSE(hand->activeSelf());
}

TEST(IdleHint, AGestureThatDriftsALittleIsNotStartedAgain) {
  test::Harness h;
  GameObject* hand = nullptr;
  {
    BuildScope scope;
    hand = BuildHandTutorial()->transform()->GetChild(0)->gameObject();
  }
  // A drag whose start rides along, as a dish on a belt does.
  float ride = 0;
  auto* hint = GameObject::Create("Hint")->AddComponent<IdleHint>();
  hint->gesture = [&] { return std::optional<IdleHint::Gesture>(IdleHint::Gesture{{-3 + ride, 0, 0}, {3, 0, 0}}); };
  h.Advance(4.2);
  ASSERT_TRUE(hand->activeSelf());
  const float shownAt = hand->transform()->position().x;
  // Half a unit of drift over half a second: the hand keeps on along its drag.
  for (int i = 0; i < 30; ++i) {
    ride += 0.5f / 30;
    h.Step();
  }
  EXPECT_GT(hand->transform()->position().x, shownAt + 0.5f);
  // A jump of two units: it starts again from the new place.
  ride = 2.5f;
  h.Step(2);
  EXPECT_NEAR(hand->transform()->position().x, -0.5f, 0.4f);
}

TEST(IdleHint, ATapHintInAMovingViewStaysPutOnScreenWhileTheViewMoves) {
  test::Harness h;
  GameObject* hand = nullptr;
  Transform* view = nullptr;
  {
    BuildScope scope;
    view = GameObject::Create("View")->transform();
    hand = BuildHandTutorial(view)->transform()->GetChild(0)->gameObject();
  }
  view->set_position({10, 0, 0});
  auto* hint = GameObject::Create("Hint")->AddComponent<IdleHint>();
  hint->frame = view;
  // A tap two units right of the view's middle, wherever the view is.
  hint->gesture = [] { return std::optional<IdleHint::Gesture>(IdleHint::Gesture{{2, -1, 0}, {2, -1, 0}}); };
  h.Advance(4.2);
  ASSERT_TRUE(hand->activeSelf());
  EXPECT_NEAR(hand->transform()->position().x, 12, 0.05f) << "shown in the view's space";
  // The view rides on (a camera following a car) far past the distance that restarts a hint.
  for (int i = 0; i < 60; ++i) {
    view->Translate({0.1f, 0, 0});
    h.Step();
  }
  EXPECT_NEAR(hand->transform()->position().x, 18, 0.05f) << "carried along with the view";
  EXPECT_TRUE(hand->activeSelf());
}
