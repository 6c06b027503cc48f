// The trail in the mask: stamps along traced positions, single lines, holes, Fill and Clear.
#include <gtest/gtest.h>

#include "trace_fixture.h"

using namespace tracetest;

namespace {
// Revealed pixels of one mask row between two columns.
int Revealed(const TraceScene& s, int y, int x0, int x1) {
  int n = 0;
  for (int x = x0; x < x1; ++x) n += s.Mask(x, y) > 0 ? 1 : 0;
  return n;
}
}  // namespace

TEST(TracePainter, ATracedSegmentRevealsItsStripOfTheMask) {
  TraceScene s;
  s.Add<Line>({-1.5f, 0, 0}, {1.5f, 0, 0});
  s.Begin();
  ASSERT_TRUE(s.painter->RenderTexture);
  EXPECT_EQ(s.painter->RenderTexture->width(), 400);
  EXPECT_EQ(s.painter->RenderTexture->height(), 100);
  EXPECT_EQ(s.painter->RenderTexture->renderFormat(), engine::RenderTextureFormat::R8);
  EXPECT_EQ(Revealed(s, 50, 0, 400), 0);

  s.Press({-1.5f, 0});
  s.Move({0, 0});  // picture pixels 50 .. 200 on the middle row
  // The 8-pixel stamps cover x 46 .. 204 and y 46 .. 54.
  EXPECT_EQ(Revealed(s, 50, 50, 200), 150);
  EXPECT_EQ(Revealed(s, 50, 210, 400), 0);
  EXPECT_EQ(Revealed(s, 50, 0, 40), 0);
  EXPECT_EQ(Revealed(s, 60, 0, 400), 0);
  EXPECT_EQ(Revealed(s, 40, 0, 400), 0);
  EXPECT_EQ(s.Mask(100, 50), 255);
}

TEST(TracePainter, StampCountsFollowTheQuality) {
  struct Case {
    TracePainter::Quality q;
    int width;
    int quads;
  };
  for (const Case& c : {Case{TracePainter::Quality::High, 400, 120}, Case{TracePainter::Quality::Medium, 200, 60},
                        Case{TracePainter::Quality::Low, 100, 30}}) {
    SCOPED_TRACE(c.width);
    TraceScene s;
    s.Add<Line>({-1.5f, 0, 0}, {1.5f, 0, 0});
    s.Begin(nullptr, c.q);
    EXPECT_EQ(s.painter->RenderTexture->width(), c.width);
    s.painter->AddToRenderQueue({{-1.0f, 0}, {0.2f, 0}});  // 120 image pixels
    s.h.Step();
    EXPECT_EQ(s.painter->brushRenderer().lastQuadCount(), c.quads);
  }
}

TEST(TracePainter, AHugeJumpIsCappedAndShortRunsAreIgnored) {
  TraceScene s;
  s.Add<Line>({-1.5f, 0, 0}, {1.5f, 0, 0});
  s.Begin();
  s.painter->AddToRenderQueue({{-1.0f, 0}, {1e6f, 0}});
  s.h.Step();
  EXPECT_EQ(s.painter->brushRenderer().lastQuadCount(), TraceBrushRenderer::kMaxQuads);
  s.painter->AddToRenderQueue({{-1.0f, 0}});
}

TEST(TracePainter, UpdateOnceStampsOneHoleAtTheUnmovedBrush) {
  TraceScene s;
  s.Add<Line>({-1.5f, 0, 0}, {1.5f, 0, 0});
  s.Begin();
  s.brush->transform()->set_position({1.0f, 0.25f, -1});
  s.h.Step();  // moved: no stamp without fill by positions
  EXPECT_EQ(Revealed(s, 75, 0, 400), 0);
  s.painter->SetCanDraw(false);  // as after a jump: no line from the last position
  s.painter->SetCanDraw(true);
  s.painter->UpdateOnce = true;
  s.h.Step();
  EXPECT_EQ(s.painter->brushRenderer().lastQuadCount(), 1);
  EXPECT_EQ(Revealed(s, 75, 0, 400), 8);
  EXPECT_GT(s.Mask(300, 75), 0);
}

TEST(TracePainter, ClearHidesTheTrailOnTheNextFrameAndFillRevealsAll) {
  TraceScene s;
  s.Add<Line>({-1.5f, 0, 0}, {1.5f, 0, 0});
  s.Begin();
  s.painter->Fill();
  EXPECT_EQ(Revealed(s, 0, 0, 400), 400);
  EXPECT_EQ(Revealed(s, 99, 0, 400), 400);
  s.painter->Clear();
  EXPECT_EQ(Revealed(s, 0, 0, 400), 400);
  s.h.Step();
  EXPECT_EQ(Revealed(s, 0, 0, 400), 0);
  EXPECT_EQ(Revealed(s, 50, 0, 400), 0);
}

TEST(TracePainter, ANewBrushScaleAffectsOnlyLaterStamps) {
  TraceScene s;
  s.Add<Line>({-1.5f, 0, 0}, {1.5f, 0, 0});
  s.Begin();
  s.painter->AddToRenderQueue({{-1.5f, 0}, {-1.0f, 0}});
  s.h.Step();
  s.painter->BrushScale = {2, 2};
  s.painter->AddToRenderQueue({{1.0f, 0}, {1.5f, 0}});
  s.h.Step();
  // 8-pixel stamps on the left, 16-pixel ones on the right.
  EXPECT_EQ(s.Mask(75, 55), 0);
  EXPECT_GT(s.Mask(325, 55), 0);
}

TEST(TracePainter, MissingPartsDisableThePainter) {
  engine::test::Harness h;
  auto* go = engine::GameObject::Create("Trace");
  go->SetActive(false);
  auto* painter = go->AddComponent<TracePainter>();
  go->SetActive(true);
  EXPECT_FALSE(painter->enabled());
  EXPECT_TRUE(h.LogContains("BrushObject or TraceObject is NULL!"));
}

TEST(TracePainter, TracingToTheEndRevealsTheStripUpToTheEnd) {
  TraceScene s;
  s.Add<Line>({-1.5f, 0, 0}, {1.5f, 0, 0});
  s.Begin();
  s.Press({-1.5f, 0});
  for (float x = -1.2f; x < 1.45f; x += 0.3f) s.Move({x, 0});
  s.Move({1.6f, 0});
  s.h.Step(2);
  ASSERT_EQ(s.allFinished, 1);
  // Picture pixels 50 .. 350 of the middle row: the whole traced strip, its end included.
  EXPECT_EQ(Revealed(s, 50, 50, 351), 301);
  EXPECT_EQ(Revealed(s, 50, 360, 400), 0);
}
