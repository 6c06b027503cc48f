// A finger tracing figures: along the path, with a break, backwards, off the line, and progress.
#include <gtest/gtest.h>

#include "trace_fixture.h"

using namespace tracetest;

TEST(TraceInput, AStraightLineTracedInOneDragReportsItsProgress) {
  TraceScene s;
  s.Add<Line>({-1.5f, 0, 0}, {1.5f, 0, 0});
  s.Begin();
  ExpectAt(s.Brush(), {-1.5f, 0});  // put on the first point at start
  EXPECT_FLOAT_EQ(s.Brush().z, -1.0f);

  s.Press({-1.5f, 0});
  EXPECT_EQ(s.starts, 1);
  EXPECT_FLOAT_EQ(s.input->GetProgress(), 0.0f);
  s.Move({-0.75f, 0});
  s.Move({0, 0});
  ExpectAt(s.Brush(), {0, 0});
  // A finger's press is no drag step: the moves report, the press does not.
  ASSERT_EQ(s.progress.size(), 2u);
  EXPECT_NEAR(s.progress[0], 0.25f, 1e-3f);
  EXPECT_NEAR(s.progress[1], 0.5f, 1e-3f);
  EXPECT_EQ(s.finishes, 0);

  s.Move({2.0f, 0});  // beyond the end: the nearest point on the segment is the end itself
  ExpectAt(s.Brush(), {1.5f, 0});
  EXPECT_FLOAT_EQ(s.progress.back(), 1.0f);
  EXPECT_EQ(s.finishes, 1);
  EXPECT_EQ(s.allFinished, 1);
  EXPECT_TRUE(s.input->Finished());
  s.Release({2.0f, 0});
  EXPECT_EQ(s.cancels, 0);  // lifting after completion says nothing

  s.Press({1.5f, 0});  // a finished figure starts nothing
  EXPECT_EQ(s.starts, 1);
}

TEST(TraceInput, PressesOffTheBrushStartNothing) {
  TraceScene s;
  s.Add<Line>({-1.5f, 0, 0}, {1.5f, 0, 0});
  s.Begin();
  s.painter->BrushExtraBounds = {0.2f, 0};
  // Brush box 0.2 wide, plus 0.2: edges at +-0.2 in x, +-0.1 in y.
  struct Case {
    Vector2 at;
    int starts;
  };
  for (const Case& c : {Case{{-1.5f + 0.35f, 0}, 0}, Case{{-1.5f, 0.2f}, 0}, Case{{-1.5f + 0.15f, 0.05f}, 1}}) {
    SCOPED_TRACE(c.at.x);
    s.starts = 0;
    s.Press(c.at);
    s.Move({0, 0});
    s.Release({0, 0});
    EXPECT_EQ(s.starts, c.starts);
    if (c.starts == 0) ExpectAt(s.Brush(), {-1.5f, 0});
  }
}

TEST(TraceInput, BackwardsSidewaysAndFarOffMoveNothingForward) {
  TraceScene s;
  s.Add<Line>({-1.5f, 0, 0}, {1.5f, 0, 0});
  s.Begin();
  s.Press({-1.5f, 0});
  s.Move({-0.5f, 0});
  ExpectAt(s.Brush(), {-0.5f, 0});
  s.Move({-1.2f, 0});  // back along the path
  ExpectAt(s.Brush(), {-0.5f, 0});
  s.Move({-0.5f, 2.0f});  // beside, not ahead
  ExpectAt(s.Brush(), {-0.5f, 0});
  s.Move({0.5f, 1.0f});  // beside and ahead: the foot of the perpendicular
  ExpectAt(s.Brush(), {0.5f, 0});
  EXPECT_NEAR(s.progress.back(), 2.0f / 3.0f, 1e-3f);
  EXPECT_EQ(s.finishes, 0);
}

TEST(TraceInput, ACurveIsFollowedPointByPoint) {
  TraceScene s;
  auto* c = s.Add<Curve>({-1.5f, 0, 0}, {1.5f, 0, 0});
  c->StartTangent = {-0.5f, 1.5f, 0};
  c->EndTangent = {0.5f, 1.5f, 0};
  s.Begin();
  const auto& pts = s.container->SegmentsData[0].Points;
  s.Press({-1.5f, 0});
  ASSERT_EQ(pts.size(), 17u);
  // A finger above the top of the arch: the brush climbs the arch to the top and stops there,
  // where the finger is no longer ahead.
  s.Move(Vector2(pts[8]) + Vector2(0, 0.5f));
  ExpectAt(s.Brush(), Vector2(pts[8]));
  EXPECT_EQ(s.input->PointIndex(), 8);
  // Following the arch brings the brush down and home.
  for (size_t i = 9; i < pts.size(); ++i) s.Move(Vector2(pts[i]) + Vector2(0, 0.02f));
  EXPECT_EQ(s.allFinished, 1);
  ExpectAt(s.Brush(), {1.5f, 0});
  EXPECT_FLOAT_EQ(s.progress.back(), 1.0f);
}

TEST(TraceInput, ABreakRangeStopsADragThatLeavesTheBrush) {
  struct Case {
    float breakRange;
    int brakes;
  };
  for (const Case& c : {Case{-1, 0}, Case{0.5f, 1}, Case{0, 1}}) {
    SCOPED_TRACE(c.breakRange);
    TraceScene s;
    s.Add<Line>({-1.5f, 0, 0}, {1.5f, 0, 0});
    s.Begin();
    s.input->BreakRange = c.breakRange;
    s.Press({-1.5f, 0});
    s.Move({-0.5f, 0});  // a jump of 1 unit away from the brush
    EXPECT_EQ(s.brakes, c.brakes);
    EXPECT_EQ(s.input->DragStarted(), c.brakes == 0);
    ExpectAt(s.Brush(), c.brakes ? Vector2{-1.5f, 0} : Vector2{-0.5f, 0});
    s.Move({1.0f, 0});  // a broken drag stays broken until the next press
    ExpectAt(s.Brush(), c.brakes ? Vector2{-1.5f, 0} : Vector2{1.0f, 0});
  }
}

TEST(TraceInput, JoinedSegmentsTraceInOneDragAndSeparateOnesNeedANewPress) {
  for (bool joined : {true, false}) {
    SCOPED_TRACE(joined);
    TraceScene s;
    s.Add<Line>({-1.5f, 0, 0}, {0, 0, 0});
    s.Add<Line>({0, 0, 0}, {0, 1.5f, 0}, joined);
    s.Begin();
    s.Press({-1.5f, 0});
    s.Move({0, 0.75f});
    EXPECT_EQ(s.finishes, 1);
    if (joined) {
      ExpectAt(s.Brush(), {0, 0.75f});
      EXPECT_NEAR(s.progress.back(), 0.75f, 1e-3f);
      continue;
    }
    ExpectAt(s.Brush(), {0, 0});
    EXPECT_FALSE(s.input->DragStarted());
    s.Move({0, 1.2f});
    ExpectAt(s.Brush(), {0, 0});
    s.Release({0, 1.2f});
    EXPECT_EQ(s.cancels, 1);
    s.Press({0, 0});
    EXPECT_EQ(s.starts, 2);
    s.Move({0, 1.5f});
    EXPECT_EQ(s.allFinished, 1);
  }
}

TEST(TraceInput, LiftingMidFigureCancelsTheCurrentSegment) {
  TraceScene s;
  auto* first = s.Add<Line>({-1.5f, 0, 0}, {0, 0, 0});
  auto* second = s.Add<Line>({0, 0, 0}, {0, 1.5f, 0}, true);
  s.Begin();
  s.Press({-1.5f, 0});
  s.Move({-0.5f, 0});
  s.Release({-0.5f, 0});
  s.Press({-0.5f, 0});
  s.Move({0, 0.5f});
  s.Release({0, 0.5f});
  ASSERT_EQ(s.cancelled.size(), 2u);
  EXPECT_EQ(s.cancelled[0], first);
  EXPECT_EQ(s.cancelled[1], second);
  EXPECT_EQ(s.starts, 2);
  // The drag resumed from where the brush was left.
  ExpectAt(s.Brush(), {0, 0.5f});
}

TEST(TraceInput, TracingBackwardsRunsFromTheEndToTheStart) {
  TraceScene s;
  s.Add<Line>({-1.5f, 0, 0}, {0, 0, 0});
  s.Add<Line>({0, 0, 0}, {1.5f, 0, 0}, true);
  s.Begin();
  s.input->MoveDirection = TraceInput::Move::Backward;
  s.input->SetProgress(1, 1);
  s.input->SetBrushPosition();
  s.h.Step();
  EXPECT_FALSE(s.input->Finished());  // a new direction starts afresh
  ExpectAt(s.Brush(), {1.5f, 0});
  s.Press({1.5f, 0});
  s.Move({2.5f, 0});  // forward is the wrong way now
  ExpectAt(s.Brush(), {1.5f, 0});
  s.Move({0.5f, 0});
  ExpectAt(s.Brush(), {0.5f, 0});
  EXPECT_NEAR(s.progress.back(), 2.0f / 3.0f, 1e-3f);  // counted from the figure's first point
  s.Move({-2.0f, 0});
  EXPECT_EQ(s.allFinished, 1);
  ExpectAt(s.Brush(), {-1.5f, 0});
  EXPECT_NEAR(s.progress.back(), 0.0f, 1e-3f);
}

TEST(TraceInput, ADotIsCompletedByOnePress) {
  TraceScene s;
  s.Add<Line>({-1.5f, 0, 0}, {0, 0, 0});
  s.Add<Dot>({1, 1, 0}, {1, 1, 0});
  s.Begin();
  s.Press({-1.5f, 0});
  s.Move({0, 0});
  s.Release({0, 0});
  EXPECT_EQ(s.input->GeometryIndex(), 1);
  ExpectAt(s.Brush(), {1, 1});
  s.Press({1.05f, 0.95f});
  EXPECT_EQ(s.allFinished, 1);
  EXPECT_FLOAT_EQ(s.progress.back(), 1.0f);
}

TEST(TraceInput, TheMoverCarriesTheBrushAcrossAGapWhileInputWaits) {
  TraceScene s;
  s.Add<Line>({-1.5f, 0, 0}, {-0.5f, 0, 0});
  s.Add<Line>({0.5f, 0, 0}, {1.5f, 0, 0});
  auto* mover = engine::GameObject::Create("Mover")->AddComponent<TraceBrushMover>();
  mover->Speed = 2;
  s.Begin(mover);
  s.Press({-1.5f, 0});
  s.Move({-0.5f, 0});
  EXPECT_TRUE(mover->IsBusy());
  ExpectAt(s.Brush(), {-0.5f, 0});
  s.Move({0, 0});  // ignored while the brush travels
  EXPECT_TRUE(s.h.StepUntil([&] { return !mover->IsBusy(); }, 2.0));
  ExpectAt(s.Brush(), {0.5f, 0}, 1e-4f);
  EXPECT_TRUE(s.painter->CanDraw());
  s.Release({0, 0});
  s.Press({0.5f, 0});
  s.Move({1.5f, 0});
  EXPECT_EQ(s.allFinished, 1);
}

TEST(TraceInput, TheMoverTakesOneOverItsSpeedInSeconds) {
  engine::test::HarnessOptions o;
  o.frameSeconds = 1.0 / 64.0;
  engine::test::Harness h(o);
  auto* brush = engine::GameObject::Create("Brush");
  auto* mover = engine::GameObject::Create("Mover")->AddComponent<TraceBrushMover>();
  mover->Speed = 2;
  mover->Init(brush->transform());
  mover->EnableFollowingPath(90);
  int frames = 0;
  mover->StartMove({}, {0, 0, 0}, {}, {3, 4, 0});
  while (mover->IsBusy() && frames < 100) {
    h.Step();
    mover->Move();
    ++frames;
  }
  EXPECT_EQ(frames, 32);  // 0.5 s of 1/64 s frames
  EXPECT_EQ(brush->transform()->position(), Vector3(3, 4, 0));
  EXPECT_NEAR(brush->transform()->localEulerAngles().z, 90.0f, 1e-3f);
}

// With touches ignored the mouse drives the brush alone, press, drag and release once each.
TEST(TraceInput, WithTouchesIgnoredTheMouseTracesAlone) {
  TraceScene s;
  s.Add<Line>({-1.5f, 0, 0}, {1.5f, 0, 0});
  s.Begin();
  s.input->isWebgl = true;
  s.Press({-1.5f, 0});
  EXPECT_EQ(s.starts, 1);
  s.Move({0, 0});
  ExpectAt(s.Brush(), {0, 0});
  s.Release({0, 0});
  EXPECT_EQ(s.cancels, 1);
  EXPECT_EQ(s.starts, 1);
}
