/*
 * Checks flood fill, brush stamps and undo history on small images of four bytes per pixel, with
 * row 0 at the bottom. Most tests paint straight into a byte vector, either directly or through a
 * canvas laid over it, and then read the same bytes back. Fills and stamps also report the
 * rectangle they changed, which the history needs. Its tests keep to one order: `BeginChange`
 * before the pixels are altered, `Touch` with the changed rectangle, then `Commit`, whose result
 * tells whether a state was stored. `Undo` and `Redo` write back into that same vector.
 */
#include <gtest/gtest.h>

#include "engine/kits/paint/brush.h"
#include "engine/kits/paint/fill.h"
#include "engine/kits/paint/history.h"
#include "engine/kits/paint/regions.h"
#include "paint_fixture.h"

namespace {

using engine::Color32;
using engine::paint::Canvas;
using engine::paint::FloodFill;
using engine::paint::PaintHistory;
using engine::paint::StampStyle;
using painttest::Draw;

const Color32 kRed{255, 0, 0, 255};
const Color32 kWhite{255, 255, 255, 255};

TEST(PaintFloodFill, StaysInsideItsRegion) {
  auto p = Draw({".......", ".#####.", ".#...#.", ".#.#.#.", ".#...#.", ".#####.", "......."});
  const auto before = p.rgba;
  auto regions = engine::paint::RegionMap::Label(p.Valid(), p.width, p.height);
  // The region map serves as an independent reference for the fill. The inner region is the 3 by 3
  // hole in the ring less its centre pixel, so 8 pixels within bounds that start at (2, 2).
  const int inner = regions.RegionAt(2, 2);
  auto r = FloodFill(p.rgba, p.width, p.height, 2, 2, kRed);
  EXPECT_EQ(r.pixels, regions.regions()[inner].pixels);
  EXPECT_EQ(r.bounds, (engine::RectInt{2, 2, 3, 3}));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const bool in = regions.RegionAt(x, y) == inner;
      const size_t i = (static_cast<size_t>(y) * p.width + x) * 4;
      // Everything else is compared byte for byte with the copy taken earlier, so a leak through
      // the ring or into the centre pixel would show.
      if (in) EXPECT_EQ(p.At(x, y), kRed) << x << "," << y;
      else EXPECT_EQ(0, memcmp(&p.rgba[i], &before[i], 4)) << x << "," << y;
    }
}

TEST(PaintFloodFill, CornersDoNotLeakAndSameColourOrOutsideIsANoOp) {
  auto p = Draw({"..##", "..##", "##..", "##.."});
  // (2, 0) is in the lower-right white square; the upper-left one touches it only at a corner.
  EXPECT_EQ(FloodFill(p.rgba, 4, 4, 2, 0, kRed).pixels, 4);
  EXPECT_EQ(p.At(3, 1), kRed);
  EXPECT_EQ(p.At(1, 2), kWhite);
  // The square is already red, so a second fill has nothing to change and reports 0 pixels.
  EXPECT_EQ(FloodFill(p.rgba, 4, 4, 2, 0, kRed).pixels, 0);
  // Column 4 is one past the right edge and -1 is before the left one; both starts must be turned
  // down without touching the buffer.
  EXPECT_EQ(FloodFill(p.rgba, 4, 4, 4, 0, kRed).pixels, 0);
  EXPECT_EQ(FloodFill(p.rgba, 4, 4, -1, 2, kRed).pixels, 0);
}

TEST(PaintFloodFill, TextureUploadsOnlyTheChangedRectangle) {
  auto p = Draw({"....#...", "....#...", "....#..."});
  auto tex = engine::Texture2D::Create(8, 3);
  auto raw = tex->GetRawTextureData();
  std::copy(p.rgba.begin(), p.rgba.end(), raw.begin());
  // This first upload covers the initial image. Its region is taken and dropped on the next line,
  // so that the region read at the end comes from the fill alone.
  tex->Apply();
  (void)tex->TakeUploadRegion();
  FloodFill(*tex, 6, 1, kRed);
  tex->Apply();
  // The line in column 4 confines the fill to columns 5 to 7 over all 3 rows.
  EXPECT_EQ(tex->TakeUploadRegion(), (engine::RectInt{5, 0, 3, 3}));
}

TEST(PaintStamp, RoundStampCoversItsDiscAndRespectsTheMask) {
  // The mask has four bytes per pixel like the image, and its alpha byte decides where paint may
  // land.
  std::vector<uint8_t> px(20 * 20 * 4, 255), mask(20 * 20 * 4, 0);
  // Only the left half of the mask is opaque.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 10; ++x) mask[(y * 20 + x) * 4 + 3] = 255;
  Canvas c{px, 20, 20, mask};
  StampStyle s;
  s.color = kRed;
  s.diameter = 10;
  auto changed = engine::paint::Stamp(c, s, {10.0f, 10.0f});
  // A disc of diameter 10 round (10, 10) spans 5 up to 15 on both axes. The reported rectangle is
  // that whole box, even though the mask blocks its right half.
  EXPECT_EQ(changed, (engine::RectInt{5, 5, 10, 10}));
  auto at = [&](int x, int y) { return Color32{px[(y * 20 + x) * 4], px[(y * 20 + x) * 4 + 1], px[(y * 20 + x) * 4 + 2], 255}; };
  EXPECT_EQ(at(9, 9), kRed);
  EXPECT_EQ(at(10, 10), kWhite);  // right half is masked out
  EXPECT_EQ(at(5, 5), kWhite);    // corner of the box lies outside the disc
  // The mask is open here, so only the disc's edge keeps this pixel white.
  EXPECT_EQ(at(2, 10), kWhite);
}

TEST(PaintStamp, EraseTakesAlphaAwayByCoverageAndKeepsTheColour) {
  // The mask stays empty, and the stamp then paints without one.
  std::vector<uint8_t> px(20 * 20 * 4, 255), mask;
  for (size_t i = 0; i < px.size(); i += 4) px[i + 1] = 0;  // magenta, opaque
  Canvas c{px, 20, 20, mask};
  StampStyle s;
  // White differs from the magenta underneath, so any brush colour that got into the pixels while
  // erasing would show in the green byte.
  s.color = Color32{255, 255, 255, 255};
  s.diameter = 10;
  s.mode = engine::paint::PaintMode::Erase;
  engine::paint::Stamp(c, s, {10.0f, 10.0f});
  auto at = [&](int x, int y) { return Color32{px[(y * 20 + x) * 4], px[(y * 20 + x) * 4 + 1], px[(y * 20 + x) * 4 + 2], px[(y * 20 + x) * 4 + 3]}; };
  EXPECT_EQ(at(10, 10), (Color32{255, 0, 255, 0})) << "fully covered: transparent, colour kept";
  EXPECT_EQ(at(2, 10).a, 255) << "outside the disc";
  // The pixel's centre is (14.5, 10.5), about 4.53 from the middle of a disc of radius 5, which
  // puts it in the soft rim.
  const uint8_t edge = at(14, 10).a;
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255) << "the soft rim takes part of the alpha";
  // A half-transparent stamp takes half of what is left, twice a quarter.
  s.color.a = 128;
  // Alpha 128 of 255 leaves 127/255 of what was there: 255 falls to 127, and the second stamp
  // takes that to about 63, within the tolerance of 1 around 64. The first erase didn't reach this
  // corner.
  engine::paint::Stamp(c, s, {2.0f, 2.0f});
  EXPECT_NEAR(at(2, 2).a, 127, 1);
  engine::paint::Stamp(c, s, {2.0f, 2.0f});
  EXPECT_NEAR(at(2, 2).a, 64, 1);
}

TEST(PaintStamp, TexturedShapeAndPatternTint) {
  std::vector<uint8_t> px(8 * 8 * 4, 255);
  Canvas c{px, 8, 8, {}};
  // A 2x1 shape: left half opaque, right half clear.
  auto shape = engine::Texture2D::Create(2, 1);
  shape->SetPixel32(0, 0, {255, 255, 255, 255});
  shape->SetPixel32(1, 0, {255, 255, 255, 0});
  // A 2x2 pattern of blue and green texels.
  auto pattern = engine::Texture2D::Create(2, 2);
  pattern->SetPixel32(0, 0, {0, 0, 255, 255});
  pattern->SetPixel32(1, 0, {0, 255, 0, 255});
  pattern->SetPixel32(0, 1, {0, 255, 0, 255});
  pattern->SetPixel32(1, 1, {0, 0, 255, 255});
  StampStyle s;
  // White as the tint lets the pattern's own colours through unchanged.
  s.color = kWhite;
  s.diameter = 8;
  s.shape = shape.get();
  s.pattern = pattern.get();
  // The stamp is as wide as the canvas, so the shape's opaque texel stretches over columns 0 to 3
  // and its clear one over columns 4 to 7.
  engine::paint::Stamp(c, s, {4.0f, 4.0f});
  auto at = [&](int x, int y) { return Color32{px[(y * 8 + x) * 4], px[(y * 8 + x) * 4 + 1], px[(y * 8 + x) * 4 + 2], 255}; };
  EXPECT_EQ(at(0, 0), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(at(1, 0), (Color32{0, 255, 0, 255}));
  // The pattern repeats every 2 pixels instead of stretching with the stamp, so (2, 2) shows the
  // same blue texel as (0, 0).
  EXPECT_EQ(at(2, 2), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(at(6, 0), kWhite);  // the clear half of the shape
}

TEST(PaintStamp, LineLeavesNoGapsAndMissesOffCanvas) {
  std::vector<uint8_t> px(40 * 5 * 4, 255);
  Canvas c{px, 40, 5, {}};
  StampStyle s;
  s.color = kRed;
  s.diameter = 3;
  engine::paint::StampLine(c, s, {1.5f, 2.5f}, {38.5f, 2.5f});
  // Green is 255 in white and 0 in the brush's red, so this one byte tells whether the pixel was
  // painted.
  for (int x = 1; x < 39; ++x) EXPECT_EQ(px[(2 * 40 + x) * 4 + 1], 0) << x;
  // A stamp wholly outside the canvas changes nothing and returns an empty rectangle.
  EXPECT_TRUE(engine::paint::Stamp(c, s, {-10.0f, -10.0f}).empty());
}

TEST(PaintHistory, UndoRedoSequences) {
  std::vector<uint8_t> px(10 * 10 * 4, 255);
  const auto blank = px;
  Canvas c{px, 10, 10, {}};
  StampStyle s;
  s.color = kRed;
  s.diameter = 3;
  PaintHistory h;
  // Makes one complete recorded change: a dot at the given x, with the rectangle from `Stamp`
  // passed on as the touched area.
  auto stroke = [&](float x) {
    h.BeginChange(px);
    h.Touch(engine::paint::Stamp(c, s, {x, 5.0f}));
    return h.Commit(px, 10);
  };
  ASSERT_TRUE(stroke(2.0f));
  const auto one = px;
  ASSERT_TRUE(stroke(7.0f));
  const auto two = px;
  EXPECT_FALSE(h.CanRedo());
  h.Undo(px, 10);
  EXPECT_EQ(px, one);
  h.Undo(px, 10);
  EXPECT_EQ(px, blank);
  EXPECT_FALSE(h.CanUndo());
  // With no state left, `Undo` returns an empty rectangle.
  EXPECT_TRUE(h.Undo(px, 10).empty());
  h.Redo(px, 10);
  h.Redo(px, 10);
  EXPECT_EQ(px, two);
  // A new state after an undo drops the redo step.
  h.Undo(px, 10);
  ASSERT_TRUE(stroke(5.0f));
  EXPECT_FALSE(h.CanRedo());
}

TEST(PaintHistory, ChangesWhileNotRecordingJoinTheNextState) {
  std::vector<uint8_t> px(10 * 10 * 4, 255);
  const auto blank = px;
  Canvas c{px, 10, 10, {}};
  StampStyle s;
  s.color = kRed;
  PaintHistory h;
  h.DisableRecording();
  // Each pass changes pixels but stores no state, so `Commit` returns false and the blank image
  // stays the point to go back to.
  for (float d : {1.0f, 3.0f, 5.0f}) {
    s.diameter = d;
    h.BeginChange(px);
    h.Touch(engine::paint::Stamp(c, s, {5.0f, 5.0f}));
    EXPECT_FALSE(h.Commit(px, 10));
  }
  h.EnableRecording();
  // This stamp's box contains the three smaller ones. The single state stored here therefore spans
  // all four changes, and one undo brings back the blank image.
  s.diameter = 9;
  h.BeginChange(px);
  h.Touch(engine::paint::Stamp(c, s, {5.0f, 5.0f}));
  ASSERT_TRUE(h.Commit(px, 10));
  h.Undo(px, 10);
  EXPECT_EQ(px, blank);
  EXPECT_FALSE(h.CanUndo());
}

TEST(PaintHistory, KeepsOnlyTheNewestStates) {
  std::vector<uint8_t> px(4 * 4 * 4, 255);
  // The history is limited to two states. The byte goes from 255 to 0, 1 and 2, and the third
  // commit pushes out the step from 255 to 0. Two undos therefore lead from 2 back to 0, and 255
  // is out of reach.
  PaintHistory h(2);
  for (int i = 0; i < 3; ++i) {
    h.BeginChange(px);
    px[0] = static_cast<uint8_t>(i);
    h.Touch({0, 0, 1, 1});
    h.Commit(px, 4);
  }
  h.Undo(px, 4);
  h.Undo(px, 4);
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(px[0], 0);
}

}  // namespace
