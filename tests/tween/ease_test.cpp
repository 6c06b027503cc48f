/*
 * Compares the easing curves with a table of reference values and checks how their names are read
 * from text. One table with a row for each curve drives the tests of the values, of the exact ends
 * and of the names, so a new curve needs just one new row. The last test covers unknown names and
 * uses the harness to read the log.
 */
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/tween/ease.h"

using namespace engine;

namespace {
// One curve sampled at five even times. For InQuad the second value is 0.25 * 0.25 = 0.0625, and
// for OutQuad it is 1 - 0.75 * 0.75 = 0.4375.
struct EaseRow {
  Ease ease;
  float values[5];  // at t = 0, 0.25, 0.5, 0.75, 1
};

// Reference values of the standard curves (Back: 1.70158, Elastic: period 1/3, in-out 1/4.5).
const EaseRow kTable[] = {
    {Ease::Linear, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {Ease::InSine, {0.0f, 0.07612047f, 0.2928932f, 0.6173166f, 1.0f}},
    {Ease::OutSine, {0.0f, 0.3826834f, 0.7071068f, 0.9238795f, 1.0f}},
    {Ease::InOutSine, {0.0f, 0.1464466f, 0.5f, 0.8535534f, 1.0f}},
    {Ease::InQuad, {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {Ease::OutQuad, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {Ease::InOutQuad, {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    {Ease::InCubic, {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
    {Ease::OutCubic, {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
    {Ease::InOutCubic, {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}},
    {Ease::InQuart, {0.0f, 0.00390625f, 0.0625f, 0.3164062f, 1.0f}},
    {Ease::OutQuart, {0.0f, 0.6835938f, 0.9375f, 0.9960938f, 1.0f}},
    {Ease::InOutQuart, {0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f}},
    {Ease::InQuint, {0.0f, 0.0009765625f, 0.03125f, 0.2373047f, 1.0f}},
    {Ease::OutQuint, {0.0f, 0.7626953f, 0.96875f, 0.9990234f, 1.0f}},
    {Ease::InOutQuint, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {Ease::InExpo, {0.0f, 0.005524272f, 0.03125f, 0.1767767f, 1.0f}},
    {Ease::OutExpo, {0.0f, 0.8232233f, 0.96875f, 0.9944757f, 1.0f}},
    {Ease::InOutExpo, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {Ease::InCirc, {0.0f, 0.03175416f, 0.1339746f, 0.3385622f, 1.0f}},
    {Ease::OutCirc, {0.0f, 0.6614378f, 0.8660254f, 0.9682458f, 1.0f}},
    {Ease::InOutCirc, {0.0f, 0.0669873f, 0.5f, 0.9330127f, 1.0f}},
    {Ease::InBack, {0.0f, -0.06413656f, -0.0876975f, 0.1825903f, 1.0f}},
    {Ease::OutBack, {0.0f, 0.8174097f, 1.087697f, 1.064137f, 1.0f}},
    {Ease::InOutBack, {0.0f, -0.09968184f, 0.5f, 1.099682f, 1.0f}},
    {Ease::InElastic, {0.0f, -0.005524272f, -0.015625f, 0.08838835f, 1.0f}},
    {Ease::OutElastic, {0.0f, 0.9116117f, 1.015625f, 1.005524f, 1.0f}},
    {Ease::InOutElastic, {0.0f, 0.01196944f, 0.5f, 0.9880306f, 1.0f}},
    {Ease::InBounce, {0.0f, 0.02734375f, 0.234375f, 0.5273438f, 1.0f}},
    {Ease::OutBounce, {0.0f, 0.4726562f, 0.765625f, 0.9726562f, 1.0f}},
    {Ease::InOutBounce, {0.0f, 0.1171875f, 0.5f, 0.8828125f, 1.0f}},
    {Ease::InFlash, {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {Ease::OutFlash, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {Ease::InOutFlash, {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
};
}  // namespace

TEST(Ease, EveryCurveMatchesTheTableOfKnownValues) {
  const float ts[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  // Compares the number of rows with the enum's size, which holds as long as InOutFlash is the
  // last value and the numbering runs from 0 without gaps.
  ASSERT_EQ(std::size(kTable), static_cast<size_t>(Ease::InOutFlash) + 1) << "a curve is missing from the table";
  for (const auto& row : kTable)
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(EvaluateEase(row.ease, ts[i]), row.values[i], 2e-6f) << EaseName(row.ease) << " at " << ts[i];
}

// Compared with EXPECT_EQ, not within a tolerance, because a bare formula can miss its ends: the
// exponential 2^(10(t - 1)) gives about 0.00098 at t = 0, not 0.
TEST(Ease, EndsAreExactSoFinishedTweensShowTheirEndValue) {
  for (const auto& row : kTable) {
    EXPECT_EQ(EvaluateEase(row.ease, 0.0f), 0.0f) << EaseName(row.ease);
    EXPECT_EQ(EvaluateEase(row.ease, 1.0f), 1.0f) << EaseName(row.ease);
  }
}

// Capitals, hyphens, underscores and spaces around the name make no difference.
TEST(Ease, NamesParseBackInAnySpelling) {
  for (const auto& row : kTable) EXPECT_EQ(TryParseEase(EaseName(row.ease)), row.ease) << EaseName(row.ease);
  struct Case {
    const char* text;
    Ease ease;
  } cases[] = {{"outback", Ease::OutBack}, {"Out-Back", Ease::OutBack}, {"IN_OUT_SINE", Ease::InOutSine},
               {" Linear ", Ease::Linear}, {"inflash", Ease::InFlash}};
  for (auto& c : cases) EXPECT_EQ(TryParseEase(c.text), c.ease) << c.text;
  EXPECT_FALSE(TryParseEase(""));
  // Starts with a valid name, but the whole text has to match.
  EXPECT_FALSE(TryParseEase("OutBackwards"));
}

TEST(Ease, UnknownTextGivesTheDefaultWithOneLogLine) {
  test::Harness h;
  // ParseEase always returns a curve, where TryParseEase reports failure and leaves the choice to
  // its caller.
  EXPECT_EQ(ParseEase("Wobbly"), Ease::OutQuad);
  EXPECT_EQ(h.LogCount("Wobbly"), 1);
  EXPECT_EQ(ParseEase("InOutCubic"), Ease::InOutCubic);
  // Still the one line from the unknown name, so a known name logs nothing.
  EXPECT_EQ(h.LogCount("ease"), 1);
}
