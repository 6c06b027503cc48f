// The trail drawn up to a progress without input, and the canvas scaler's layout updates.
#include <gtest/gtest.h>

#include "drawing/curve_tracing/TraceCanvasScaler.h"
#include "drawing/curve_tracing/TraceFiller.h"
#include "trace_fixture.h"

using namespace tracetest;

namespace {
int RevealedRow(const TraceScene& s, int y) {
  int n = 0;
  for (int x = 0; x < 400; ++x) n += s.Mask(x, y) > 0 ? 1 : 0;
  return n;
}

// Call this after Begin: the scene's painter is null until then, and the pointer is copied here.
TraceFiller* MakeFiller(TraceScene& s) {
  auto* f = engine::GameObject::Create("Filler")->AddComponent<TraceFiller>();
  f->TracePainter = s.painter;
  f->GeometryContainer = s.container;
  return f;
}
}  // namespace

TEST(TraceFiller, ProgressRevealsThatShareOfTheLineAndPlacesTheBrush) {
  struct Case {
    float progress;
    float brushX;
    // World x from -1.5 to 1.5 maps to pixels 50 to 350. At half progress the cut is at pixel 200,
    // so about 150 pixels plus one stamp width are revealed. Progress 3 counts as 1, and progress
    // 0 leaves no stamp at all.
    int revealed;  // middle row: stamps from x = 50 to the cut, 8 pixels wide
  };
  for (const Case& c : {Case{0.5f, 0.0f, 157}, Case{1.0f, 1.5f, 307}, Case{0.0f, -1.5f, 0}, Case{3.0f, 1.5f, 307}}) {
    SCOPED_TRACE(c.progress);
    TraceScene s;
    s.Add<Line>({-1.5f, 0, 0}, {1.5f, 0, 0});
    s.Begin();
    auto* filler = MakeFiller(s);
    s.painter->Fill();  // an earlier trail is cleared first
    // Both start at -1, so reading 0 afterwards shows that the call wrote them.
    int g = -1, p = -1;
    filler->UpdateProgress(c.progress, g, p);
    s.h.Step();
    EXPECT_EQ(g, 0);
    EXPECT_EQ(p, 0);
    ExpectAt(s.Brush(), {c.brushX, 0}, 1e-4f);
    EXPECT_NEAR(RevealedRow(s, 50), c.revealed, 2);
    // Row 10 lies far below the stamps around row 50, so anything revealed there would be left
    // over from the Fill.
    EXPECT_EQ(RevealedRow(s, 10), 0);
  }
}

TEST(TraceFiller, SeparateSegmentsAreDrawnAsSeparateRuns) {
  TraceScene s;
  s.Add<Line>({-1.5f, 0, 0}, {-0.5f, 0, 0});
  s.Add<Line>({0.5f, 0, 0}, {1.5f, 0, 0});
  s.Begin();
  auto* filler = MakeFiller(s);
  // Two lines of equal length: 0.75 covers the whole first one and half of the second, which ends
  // the trail at world x = 1, pixel 300.
  filler->UpdateProgress(0.75f);
  s.h.Step();
  EXPECT_GT(s.Mask(100, 50), 0);
  EXPECT_EQ(s.Mask(200, 50), 0);  // the gap stays hidden
  EXPECT_GT(s.Mask(260, 50), 0);
  EXPECT_EQ(s.Mask(320, 50), 0);  // cut at pixel 300

  // Progress here counts segments: 1 means the first is done and the second not begun. The trail
  // is redrawn shorter, so pixel 260 is hidden again.
  filler->UpdateGeometryProgress(1);
  s.h.Step();
  EXPECT_GT(s.Mask(100, 50), 0);
  EXPECT_EQ(s.Mask(260, 50), 0);
  ExpectAt(s.Brush(), {0.5f, 0}, 1e-4f);
}

TEST(TraceCanvasScaler, LaysTheFigureOutWhenEnabledAndWhenTheCanvasScales) {
  TraceScene s;
  s.Add<Line>({-1.5f, 0, 0}, {1.5f, 0, 0});
  s.Begin();
  auto* canvasObj = engine::GameObject::Create("Canvas");
  auto* canvas = canvasObj->AddComponent<engine::Canvas>();
  auto* go = engine::GameObject::Create("Scaler");
  // Kept inactive while its fields are set, so that enabling it finds every reference in place.
  go->SetActive(false);
  auto* scaler = go->AddComponent<TraceCanvasScaler>();
  scaler->Canvas = canvas;
  scaler->Container = s.container;
  scaler->Input = s.input;
  scaler->Filler = MakeFiller(s);
  go->SetActive(true);
  s.h.Step();
  EXPECT_EQ(go->transform()->localScale(), canvasObj->transform()->localScale() * 100.0f);
  EXPECT_EQ(s.h.LogCount("Can't find"), 0);

  // The container moved: segments and the brush follow at once.
  s.container->transform()->set_position({0, 1, 0});
  s.h.Step();
  // A container alone keeps its old points when moved; here they are rebuilt within one frame, and
  // the brush waits at the start of the line.
  ExpectAt(Vector3(s.container->SegmentsData[0].Points[0]), {-1.5f, 1});
  ExpectAt(s.Brush(), {-1.5f, 1});
}
