/*
 * Feeds pointer and key events in by hand, steps the harness and checks what Input and Gestures
 * report in that frame. Fed events become visible only at the next step, so each test alternates
 * feeding and stepping. One contact must look the same whether read as touch 0 or as mouse button
 * 0. Gesture listeners collect into local vectors, which are compared after the steps.
 */
#include <gtest/gtest.h>

#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {
struct Frame {
  int touches;
  TouchPhase phase;
  bool down, held, up;
  Vector2 delta;
};

// Touch 0 is read even when there is no contact, so phase and delta mean something only if the
// count is not 0.
Frame Read() {
  Touch t = Input::GetTouch(0);
  return {Input::touchCount(), t.phase, Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
          Input::GetMouseButtonUp(0), t.deltaPosition};
}
}  // namespace

TEST(PointerModel, OneContactIsTouchZeroAndMouseButtonZero) {
  test::Harness h;
  struct Step {
    std::function<void()> feed;
    Frame expect;
  };
  // One row per frame, and each builds on the one before. The move from (10, 10) to (15, 12) gives
  // the delta (5, 2), and the release at the same spot gives none.
  std::vector<Step> steps = {
      {[] { InputFeed::PointerDown({10, 10}); }, {1, TouchPhase::Began, true, true, false, {0, 0}}},
      {[] {}, {1, TouchPhase::Stationary, false, true, false, {0, 0}}},
      {[] { InputFeed::PointerMove({15, 12}); }, {1, TouchPhase::Moved, false, true, false, {5, 2}}},
      {[] { InputFeed::PointerUp({15, 12}); }, {1, TouchPhase::Ended, false, false, true, {0, 0}}},
      {[] {}, {0, TouchPhase::Began, false, false, false, {0, 0}}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].feed();
    h.Step();
    Frame f = Read();
    const Frame& e = steps[i].expect;
    EXPECT_EQ(f.touches, e.touches) << "frame " << i;
    // The last row has no contact, so its phase and delta are not compared.
    if (e.touches) {
      EXPECT_EQ(f.phase, e.phase) << "frame " << i;
      EXPECT_EQ(f.delta, e.delta) << "frame " << i;
    }
    EXPECT_EQ(f.down, e.down) << "frame " << i;
    EXPECT_EQ(f.held, e.held) << "frame " << i;
    EXPECT_EQ(f.up, e.up) << "frame " << i;
  }
  // The position outlives the contact and stays where the pointer was released.
  EXPECT_EQ(Input::mousePosition(), Vector3(15, 12, 0));
}

TEST(PointerModel, ATapInsideOneFrameStillShowsBeganThenEnded) {
  test::Harness h;
  InputFeed::PointerDown({1, 1});
  // Both events arrive before a single step. The release is held back for the next frame, so code
  // that polls once per frame cannot miss the tap.
  InputFeed::PointerUp({1, 1});
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  h.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(PointerModel, BackKeyIsEscapeReleasedThisFrame) {
  test::Harness h;
  InputFeed::Key(KeyCode::Escape, true);
  h.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::BackKeyReleased());
  InputFeed::Key(KeyCode::Escape, false);
  h.Step();
  EXPECT_TRUE(Input::BackKeyReleased());
  h.Step();
  EXPECT_FALSE(Input::BackKeyReleased());
  EXPECT_FALSE(Input::multiTouchEnabled());
}

TEST(Gestures, SwipesNeedTenPixelsFingersReportEveryFrame) {
  test::Harness h;
  std::vector<SwipeData> swipes;
  std::vector<Vector2> deltas;
  Gestures::OnSwipeFinished().Add([&](const SwipeData& s) { swipes.push_back(s); });
  Gestures::OnFingerUpdate().Add([&](const FingerData& f) { deltas.push_back(f.ScreenDelta); });
  InputFeed::PointerDown({0, 0});
  h.Step();
  InputFeed::PointerMove({6, 0});
  h.Step();
  InputFeed::PointerUp({9, 0});
  // The second step is idle and must add neither a late swipe nor another finger update.
  h.Step(2);
  EXPECT_TRUE(swipes.empty()) << "9 px is not a swipe";
  // The release also counts as movement: going from 6 to 9 gives the last delta of 3, so the
  // updates add up to the whole path.
  EXPECT_EQ(deltas, (std::vector<Vector2>{{0, 0}, {6, 0}, {3, 0}}));
  InputFeed::PointerDown({0, 0});
  h.Step();
  // The full 30 pixels come with the release alone, without a move before it, and still count as a
  // swipe.
  InputFeed::PointerUp({0, 30});
  h.Step();
  ASSERT_EQ(swipes.size(), 1u);
  EXPECT_EQ(swipes[0].StartPosition, Vector2(0, 0));
  EXPECT_EQ(swipes[0].LastPosition, Vector2(0, 30));
}
