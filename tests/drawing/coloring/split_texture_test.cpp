/*
 * Checks how a picture is filtered by color and then split into connected regions of texel
 * indices. Split chains the two steps: the filter produces a texture and the splitter works on it.
 * AutoSplitAsync finds the regions over stepped frames and so needs a harness, while Split grows
 * one region from a given seed at once. Indices count y * width + x, and the last string of a
 * drawn picture is row 0.
 */
#include <gtest/gtest.h>

#include "drawing/coloring/FilterTexture.h"
#include "drawing/coloring/SplitTexture.h"
#include "coloring_fixture.h"

namespace {

using namespace game::MavoBase::GameTemplates::Coloring;
using coloringtest::DrawPicture;

// The painter's region filter and splitter over a picture.
struct Split {
  // Members are built in declaration order, and the splitter reads the filter's texture, so the
  // filter has to stay first.
  FilterTexture filter;
  SplitTexture split;
  explicit Split(const engine::Texture2D& t) : filter(t, {255, 255, 255, 255}, 200), split(*filter.GetTexture(), 254) {}
};

std::vector<SplitTexture::Group> AutoSplit(engine::test::Harness& h, SplitTexture& split) {
  auto task = split.AutoSplitAsync();
  EXPECT_TRUE(h.StepUntil([&] { return task.IsDone(); }));
  // A task that ended without completing yields no groups, so the caller's size check fails
  // instead of a result being read.
  return task.IsCompleted() ? task.Result() : std::vector<SplitTexture::Group>{};
}

TEST(ColoringSplit, AutoSplitKeepsRegionsInScanOrderAndDropsSingleTexels) {
  engine::test::Harness h;
  auto pic = DrawPicture({". #.", "####", "#.##", "..#.", "..#."});
  Split s(*pic);
  auto groups = AutoSplit(h, s.split);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].front(), 0);
  // The texels are 0, 1, 4, 5 and 9; the lone ones at 16 and 19 in the top row are dropped.
  EXPECT_EQ(groups[0].size(), 5u);  // up through the gap at (1, 2)
  EXPECT_EQ(groups[1].front(), 3);
  EXPECT_EQ(groups[1].size(), 2u);
}

TEST(ColoringSplit, OneWhiteFieldInTransparencyIsOneGroup) {
  engine::test::Harness h;
  auto pic = DrawPicture({"      ", " .... ", " .... ", "      "});
  Split s(*pic);
  auto groups = AutoSplit(h, s.split);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].size(), 8u);
}

TEST(ColoringSplit, FixedSeedsKeepSingleTexelsAndLaterSeedsInOneRegionGetOnlyThemselves) {
  auto pic = DrawPicture({".#...", "##...", "....."});
  Split s(*pic);
  EXPECT_EQ(s.split.Split(0, 2), std::vector<int>{10});
  EXPECT_EQ(s.split.Split(4, 0).size(), 11u);
  // Texel 8 (1 * 5 + 3) was already taken by the seed at (4, 0), so only the seed itself comes
  // back.
  EXPECT_EQ(s.split.Split(3, 1), std::vector<int>{8});
  // A seed on a line gets itself and what its valid neighbours reach.
  Split t(*pic);
  auto fromLine = t.split.Split(1, 1);
  EXPECT_EQ(fromLine.front(), 6);
  // Seed 6 plus the 11 texels reached through 1 and 7; texel 10 touches it only diagonally and
  // stays out.
  EXPECT_EQ(fromLine.size(), 12u);
}

TEST(ColoringSplit, AlphaBelowOpaqueNeverJoinsAndGreyIsBothRegionAndLine) {
  auto pic = engine::Texture2D::Create(3, 1);
  pic->SetPixel32(0, 0, {255, 255, 255, 254});
  pic->SetPixel32(1, 0, {60, 60, 60, 255});
  pic->SetPixel32(2, 0, {255, 255, 255, 255});
  pic->Apply();
  Split s(*pic);
  EXPECT_FALSE(s.split.IsValid(0));
  EXPECT_TRUE(s.split.IsValid(1));
  FilterTexture border(*pic, {0, 0, 0, 255}, 100);
  // Grey 60 is 195 from white, within 200, and 60 from black, within 100, so both filters keep it.
  EXPECT_EQ(coloringtest::At(*border.GetTexture(), 1, 0), (engine::Color32{60, 60, 60, 255}));
  EXPECT_EQ(coloringtest::At(*border.GetTexture(), 2, 0), (engine::Color32{0, 0, 0, 0}));
  EXPECT_EQ(s.split.GetNeighbors(0), std::vector<int>{1});
  EXPECT_EQ(s.split.GetBitmaskMask(1, 0), 0x40000000u);
}

}  // namespace
