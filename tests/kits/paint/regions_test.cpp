/*
 * Checks region labelling of texel masks against a plain queue fill, which serves as the
 * yardstick. Pictures drawn as text or made by seeded generators become one validity byte per
 * texel and go through both routes, which must agree on region numbers and sizes. Further tests
 * compare labelling straight from colours with labelling a mask, and pin the colour windows that
 * produce such masks.
 */
#include "engine/kits/paint/regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <ostream>

#include "paint_fixture.h"

namespace {

using engine::Color32;
using engine::paint::QueueFill;
using engine::paint::RegionMap;
using painttest::Draw;

// Reference: region of every texel by queue fill, numbered in scan order.
std::vector<int> ReferenceLabels(const std::vector<uint8_t>& valid, int w, int h, int* count) {
  // One bit per texel, rounded up to whole 32-bit words: 25 texels need (25 + 31) / 32 = 1 word.
  // All fills below share these bits, so they must start at zero and outlive the loop.
  std::vector<uint32_t> visited((static_cast<size_t>(w) * h + 31) / 32, 0);
  std::vector<int> label(valid.size(), -1);
  int n = 0;
  for (int i = 0; i < w * h; ++i) {
    // Texels already labelled are skipped, so each fill starts at the lowest index of its region.
    // Region numbers therefore rise with the first texel, and RegionMap has to number in the same
    // order.
    if (!valid[i] || label[i] >= 0) continue;
    for (int j : QueueFill(valid, visited, w, h, i % w, i / w)) label[j] = n;
    ++n;
  }
  *count = n;
  return label;
}

void ExpectMatchesReference(const std::vector<uint8_t>& valid, int w, int h) {
  int count = 0;
  auto ref = ReferenceLabels(valid, w, h, &count);
  RegionMap m = RegionMap::Label(valid, w, h);
  // A failed ASSERT leaves this helper, so a wrong count stops here, before regions() is indexed
  // by the reference's count.
  ASSERT_EQ(m.regionCount(), count);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(m.RegionAt(x, y), ref[x + y * w]) << x << "," << y;
  for (int r = 0; r < count; ++r) {
    auto texels = m.Texels(r);
    ASSERT_EQ(static_cast<int64_t>(texels.size()), m.regions()[r].pixels);
    EXPECT_EQ(texels.front(), m.regions()[r].firstIndex);
    for (int i : texels) {
      // An index splits into column i % w and row i / w. The check shows that the bounds hold
      // every texel, not that they are as tight as possible.
      const engine::RectInt b = m.regions()[r].bounds;
      EXPECT_TRUE(b.Contains(i % w, i / w));
    }
  }
}

struct FixtureCase {
  const char* name;
  std::vector<std::string> rows;
  int regions;
};

// GoogleTest picks this overload up by the argument's type and shows a failing case by its name
// instead of dumping the struct's bytes.
void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.name; }

class RegionFixtures : public testing::TestWithParam<FixtureCase> {};

TEST_P(RegionFixtures, CountAndAgreeWithQueueFill) {
  auto p = Draw(GetParam().rows);
  auto valid = p.Valid();
  // The hand-counted number is checked apart from the reference, so a mistake shared by both
  // routes still shows.
  EXPECT_EQ(RegionMap::Label(valid, p.width, p.height).regionCount(), GetParam().regions);
  ExpectMatchesReference(valid, p.width, p.height);
}

// Regions join through sides only: TouchingCorners stays at 2 and the four corners of Border stay
// apart. In Empty the middle texel is transparent, hence not valid. The case names become test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Paint, RegionFixtures,
    testing::Values(
        FixtureCase{"TouchingCorners", {"..##", "..##", "##..", "##.."}, 2},
        FixtureCase{"OnePixelGapJoins", {"..#..", "..#..", ".....", "..#..", "..#.."}, 1},
        FixtureCase{"ClosedLineSplits", {"..#..", "..#..", "..#..", "..#..", "..#.."}, 2},
        FixtureCase{"Nested",
                    {".........", ".#######.", ".#.....#.", ".#.###.#.", ".#.#.#.#.", ".#.###.#.", ".#.....#.",
                     ".#######.", "........."},
                    3},
        FixtureCase{"Border", {".#.", "###", ".#."}, 4},
        FixtureCase{"Comb", {".#.#.#.", ".#.#.#.", "......."}, 1},
        FixtureCase{"UShapeJoinsLate", {".#.", ".#.", "..."}, 1},
        FixtureCase{"Empty", {"###", "# #", "###"}, 0},
        FixtureCase{"SingleTexel", {"#.#"}, 1}),
    [](const testing::TestParamInfo<FixtureCase>& i) { return std::string(i.param.name); });

TEST(PaintRegions, EdgeRegionsNeverWrapAcrossRows) {
  // Row ends are adjacent in memory; a region on the right edge must not reach the left edge.
  auto p = Draw({".##", "##."});
  // After the flip the white texels are (2, 0) at index 2 and (0, 1) at index 3: next to each
  // other in memory, apart in the picture.
  auto m = RegionMap::Label(p.Valid(), p.width, p.height);
  EXPECT_EQ(m.regionCount(), 2);
  EXPECT_NE(m.RegionAt(2, 0), m.RegionAt(0, 1));
  std::vector<uint32_t> visited(1, 0);
  EXPECT_EQ(QueueFill(p.Valid(), visited, p.width, p.height, 2, 0), std::vector<int>{2});
  EXPECT_EQ(QueueFill(p.Valid(), visited, p.width, p.height, 0, 1), std::vector<int>{3});
}

TEST(PaintRegions, RandomPicturesAgreeWithQueueFill) {
  // The fixed seed gives the same pictures on every run, so a failing round can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 30; ++round) {
    const int w = 1 + static_cast<int>(rng() % 40), h = 1 + static_cast<int>(rng() % 40);
    std::vector<uint8_t> valid(static_cast<size_t>(w) * h);
    // Between 30 and 89 percent of the texels are valid, which ranges from scattered specks to
    // large joined areas.
    const unsigned density = 30 + rng() % 60;
    for (auto& v : valid) v = (rng() % 100) < density;
    ExpectMatchesReference(valid, w, h);
  }
}

TEST(PaintRegions, OnePassFromColoursMatchesTheMaskFirst) {
  // Widths around the 16- and 64-texel steps of the row scan.
  std::mt19937 rng(11);
  for (int w : {1, 15, 16, 17, 63, 64, 65, 130}) {
    const int h = 9;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    // About two bytes in three are 255 and the rest random, so runs of near-white texels are
    // broken at irregular places.
    for (auto& b : rgba) b = (rng() % 3 == 0) ? static_cast<uint8_t>(rng() % 256) : 255;
    for (const auto& [c, t] : {std::pair{Color32{255, 255, 255, 255}, 200}, std::pair{Color32{0, 0, 0, 255}, 100}}) {
      std::vector<uint8_t> valid(static_cast<size_t>(w) * h);
      // Route a writes the mask and then labels it; route b gets the same colour and tolerance and
      // labels directly.
      engine::paint::NearColorMask(rgba, c, t, valid);
      auto a = RegionMap::Label(valid, w, h);
      auto b = RegionMap::LabelNearColor(rgba, w, h, c, t);
      ASSERT_EQ(a.regionCount(), b.regionCount()) << w;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(a.RegionAt(x, y), b.RegionAt(x, y)) << w << " " << x << "," << y;
    }
  }
}

TEST(PaintQueueFill, SeedOnLineTakesItsValidNeighboursAndOrderIsBreadthFirst) {
  auto p = Draw({".....", ".....", "..#..", ".....", "....."});
  auto valid = p.Valid();
  std::vector<uint32_t> visited(1, 0);
  // The seed (2, 2) is texel 2 * 5 + 2 = 12, the '#'. It is taken although it is not valid, and
  // the 24 white texels follow, 25 in all.
  auto g = QueueFill(valid, visited, 5, 5, 2, 2);
  ASSERT_EQ(g.size(), 25u);
  EXPECT_EQ(g[0], 12);
  // Left, right, below, above of the seed leave the queue first.
  EXPECT_EQ(std::vector<int>(g.begin() + 1, g.begin() + 5), (std::vector<int>{11, 13, 7, 17}));
  // The visited bit of texel i is bit 31 - i % 32 of word i / 32.
  EXPECT_NE(visited[0] & (0x80000000u >> 12), 0u);
  // A second fill in the same region only gets its seed.
  EXPECT_EQ(QueueFill(valid, visited, 5, 5, 0, 0), std::vector<int>{0});
}

TEST(PaintFilter, StrictWindowsForRegionsAndLines) {
  struct Case {
    Color32 texel;
    bool region, line;
  };
  // Every channel, alpha included, must differ by less than the tolerance. Against white with 200,
  // 56 passes (199 away) and 55 fails (200 away); against black with 100, red 99 passes and 100
  // fails. Grey 60 lies in both windows.
  const Case cases[] = {
      {{255, 255, 255, 255}, true, false}, {{56, 56, 56, 56}, true, false},  {{55, 255, 255, 255}, false, false},
      {{60, 60, 60, 255}, true, true},     {{99, 0, 0, 156}, false, true},   {{100, 0, 0, 255}, false, false},
      {{0, 0, 0, 155}, false, false},      {{0, 0, 0, 255}, false, true},
  };
  for (const Case& c : cases) {
    const uint8_t px[4] = {c.texel.r, c.texel.g, c.texel.b, c.texel.a};
    // Starting from 9 proves that the mask writes a 0 for a texel that does not match, rather than
    // leaving the byte alone.
    uint8_t region = 9, line = 9, copy[4];
    engine::paint::NearColorMask(px, {255, 255, 255, 255}, 200, {&region, 1});
    engine::paint::NearColorMask(px, {0, 0, 0, 255}, 100, {&line, 1});
    engine::paint::FilterColor(px, {0, 0, 0, 255}, 100, copy);
    EXPECT_EQ(region != 0, c.region) << int(c.texel.r) << " " << int(c.texel.a);
    EXPECT_EQ(line != 0, c.line) << int(c.texel.r) << " " << int(c.texel.a);
    EXPECT_EQ(copy[3], c.line ? c.texel.a : 0);
  }
}

}  // namespace
