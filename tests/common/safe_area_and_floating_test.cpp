/*
 * Exercises components that fit UI rectangles to the screen's safe area, components that bob a
 * position on a sine wave, and a layout group that packs children into columns. The safe-area
 * tests pair a fixed 1280x720 resolution with an injected safe rectangle, so expected anchors are
 * pixel edges divided by 1280 or 720. Fitters are built on an inactive object, configured and then
 * activated, because activation wakes them with the fields they have at that moment. The harness
 * then runs frames, and the tests read back rectangles, positions and log lines.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/ExtendedSafeArea.h"
#include "common/FloatingEffect.h"
#include "common/SafeAreaKit.h"
#include "common/UIEffects.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"

using namespace engine;
using game::DirectionalSafeArea;
using game::Orbly::GameUtils::ExtendedSafeArea;
using game::SafeHeightArea;
using game::SafeWidthArea;
using game::Orbly::GameUtils::FloatingEffect2D;
using game::Orbly::GameUtils::FloatingEffect3D;
using game::Orbly::GameUtils::FloatingEffectUI;

namespace {

class SafeArea : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetResolution(1280, 720); }
  // Returns an active fitter whose canvas is created fresh for each call. The default anchors 0.25
  // and 0.75 differ from the expected safe edges, so an axis the fitter leaves alone can be told
  // from one it has written.
  ExtendedSafeArea* Panel(ExtendedSafeArea::SafeAreaType type, Vector2 min = {0.25f, 0.25f}, Vector2 max = {0.75f, 0.75f}) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    auto* rect = RectTransform::Create("Panel", canvas->transform());
    rect->set_anchorMin(min);
    rect->set_anchorMax(max);
    // Inactive while its type is set, as scene data would have it before it wakes.
    rect->gameObject()->SetActive(false);
    auto* fitter = rect->gameObject()->AddComponent<ExtendedSafeArea>();
    fitter->safeAreaType = type;
    rect->gameObject()->SetActive(true);
    return fitter;
  }
  // Built with the fixture, so it already exists when SetUp sets the resolution.
  test::Harness h;
};

// One parameter row: the fitter's type and the anchors expected after it has run. The name becomes
// the suffix of the generated test name.
struct NotchCase {
  const char* name;
  ExtendedSafeArea::SafeAreaType type;
  Vector2 min, max;
};

class SafeAreaNotch : public SafeArea, public ::testing::WithParamInterface<NotchCase> {};

// A notch of 80 px on the left and a 40 px bar at the bottom: 1200 x 680 from (80, 40).
TEST_P(SafeAreaNotch, AnchorsFollowTheInjectedNotchOnTheChosenAxes) {
  // The rectangle is x, y, width, height from the lower left. Its far edges are 80 + 1200 = 1280
  // and 40 + 680 = 720, so the upper anchors come out as 1 on a fitted axis.
  Screen::SetSafeArea({80, 40, 1200, 680});
  auto* fitter = Panel(GetParam().type);
  h.Step();
  EXPECT_NEAR(fitter->_panel->anchorMin().x, GetParam().min.x, 1e-5);
  EXPECT_NEAR(fitter->_panel->anchorMin().y, GetParam().min.y, 1e-5);
  EXPECT_NEAR(fitter->_panel->anchorMax().x, GetParam().max.x, 1e-5);
  EXPECT_NEAR(fitter->_panel->anchorMax().y, GetParam().max.y, 1e-5);
  // The log line gives raw pixels rather than anchors, and it reads the same for each type because
  // the whole rectangle is reported even when one axis is applied.
  EXPECT_EQ(h.LogCount("New safe area applied to Panel: x=80, y=40, w=1200, h=680 on full extents w=1280, h=720"), 1);
}

// FullScreen expects a minimum of 80/1280 = 0.0625 and 40/720, about 0.0556. Width and Height keep
// Panel's 0.25 and 0.75 on the axis they do not fit.
INSTANTIATE_TEST_SUITE_P(
    Types, SafeAreaNotch,
    ::testing::Values(NotchCase{"FullScreen", ExtendedSafeArea::SafeAreaType::FullScreen, {80.0f / 1280, 40.0f / 720}, {1, 1}},
                      NotchCase{"Width", ExtendedSafeArea::SafeAreaType::Width, {80.0f / 1280, 0.25f}, {1, 0.75f}},
                      NotchCase{"Height", ExtendedSafeArea::SafeAreaType::Height, {0.25f, 40.0f / 720}, {0.75f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeArea, TheWholeWindowAnchorsFromCornerToCornerAndAChangeReanchorsOnce) {
  Screen::ClearSafeArea();
  auto* fitter = Panel(ExtendedSafeArea::SafeAreaType::FullScreen);
  // Three frames with the same rectangle must apply it once; the log count below would rise to 3
  // if the fitter wrote its anchors each frame.
  h.Step(3);
  EXPECT_EQ(fitter->_panel->anchorMin(), Vector2(0, 0));
  EXPECT_EQ(fitter->_panel->anchorMax(), Vector2(1, 1));
  EXPECT_EQ(h.LogCount("New safe area applied"), 1);  // unchanged frames log nothing

  // The height shrinks from 720 to 660 with the origin unchanged, so just the upper y anchor
  // moves, to 660/720 or about 0.917.
  Screen::SetSafeArea({0, 0, 1280, 660});  // turned: the notch now at the top
  h.Step(3);
  EXPECT_NEAR(fitter->_panel->anchorMax().y, 660.0f / 720, 1e-5);
  EXPECT_EQ(h.LogCount("New safe area applied"), 2);
}

TEST_F(SafeArea, WithoutALayoutRectangleItSaysSoAndLeavesTheObjectAlone) {
  // A plain object has no RectTransform, which is what the fitter needs to work on.
  auto* go = GameObject::Create("NotUI");
  go->AddComponent<ExtendedSafeArea>();
  // Two frames but one message: the complaint is not repeated per frame, and the fitter never gets
  // as far as applying an area.
  h.Step(2);
  EXPECT_EQ(h.LogCount("RectTransform component is missing"), 1);
  EXPECT_EQ(h.LogCount("New safe area applied"), 0);
}

// The expected wave. Amplitude enters twice, as the height of the swing and as part of the phase,
// so changing it also shifts the curve in time. With rest 2, amplitude 1, speed 2 and start 0, t =
// 0.5 gives 2 + sin(2), about 2.91.
float Wave(float rest, float amplitude, float speed, float startTime, double t) {
  return rest + amplitude * static_cast<float>(std::sin(startTime + amplitude + speed * t));
}

TEST(FloatingEffects, EachVariantBobsItsOwnPositionAndHoldsTheRestOfIt) {
  test::Harness h;
  auto* parent = GameObject::Create("Parent");
  // The parent's offset separates local from world space: the 2D effect must hold a local x of 1,
  // while its world x is 11.
  parent->transform()->set_position({10, 0, 0});
  auto* twoD = GameObject::Create("TwoD");
  twoD->transform()->SetParent(parent->transform(), false);
  twoD->transform()->set_localPosition({1, 2, 3});
  auto* e2 = twoD->AddComponent<FloatingEffect2D>();
  // Set before the first frame runs. The other fields keep their defaults, so the expected wave
  // uses amplitude 1 and start time 0.
  e2->speed = 2.0f;
  auto* threeD = GameObject::Create("ThreeD");
  threeD->transform()->set_position({4, 5, 6});
  auto* e3 = threeD->AddComponent<FloatingEffect3D>();
  e3->startTime = 0.5f;
  auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  auto* badge = RectTransform::Create("Badge", canvas->transform());
  badge->set_anchoredPosition({100, 200});
  badge->gameObject()->AddComponent<FloatingEffectUI>();

  // Lets the effects run on their own first, so the rest positions are already taken when the
  // objects are moved by hand below. An effect that took its rest from the current position would
  // follow the move.
  h.Step(30);
  // The scene moves them meanwhile: x (and z) snap back, y follows the wave.
  twoD->transform()->set_localPosition({7, 7, 7});
  threeD->transform()->set_position({8, 8, 8});
  badge->set_anchoredPosition({0, 0});
  h.Step();
  // Read after the step, so it is the time of the frame whose positions are checked.
  double t = Time::time();
  Vector3 p2 = twoD->transform()->localPosition();
  EXPECT_FLOAT_EQ(p2.x, 1);
  EXPECT_FLOAT_EQ(p2.z, 3);
  EXPECT_NEAR(p2.y, Wave(2, 1, 2, 0, t), 1e-4);
  // World position here, unlike the local one above, about a rest of (4, 5, 6) with the phase
  // shifted by 0.5.
  Vector3 p3 = threeD->transform()->position();
  EXPECT_FLOAT_EQ(p3.x, 4);
  EXPECT_FLOAT_EQ(p3.z, 6);
  EXPECT_NEAR(p3.y, Wave(5, 1, 1, 0.5f, t), 1e-4);
  Vector2 pu = badge->anchoredPosition();
  EXPECT_NEAR(pu.x, 100, 1e-3);
  // The UI variant swings 30 units by default. The tolerance is wider because an error in the sine
  // is multiplied by that amplitude.
  EXPECT_NEAR(pu.y, Wave(200, 30, 1, 0, t), 1e-2);
}

}  // namespace


namespace {

class SafeAreaKit : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetResolution(1280, 720); }
  // Builds a scaled canvas holding one fitter of type T and returns it still inactive. The caller
  // sets fields or listeners and then activates it.
  template <class T>
  T* Fit(const char* name, Vector2 size = {300, 100}) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    // Width and height ratios are both 2 (1280/640 and 720/360), so the match value below cannot
    // change the scale.
    scaler->referenceResolution = {640, 360};  // twice as many pixels as canvas units
    scaler->matchWidthOrHeight = 0.5f;
    auto* rect = RectTransform::Create(name, canvas->transform());
    // Both anchors sit on one point, so sizeDelta is the full size of the rectangle and growth can
    // be read from it directly.
    rect->set_anchorMin({0.5f, 0.5f});
    rect->set_anchorMax({0.5f, 0.5f});
    rect->set_sizeDelta(size);
    rect->gameObject()->SetActive(false);
    T* fitter = rect->gameObject()->template AddComponent<T>();
    return fitter;
  }
  test::Harness h;
};

// Notch of 50 px at the top, a 30 px bar at the bottom, 20 px cut on each side.
constexpr Rect kNotch{20, 30, 1240, 640};

// From kNotch the insets in pixels are top 720 - 30 - 640 = 50, bottom 30, left 20 and right 1280
// - 20 - 1240 = 20. At two pixels per unit the bar grows by 25, 15, 10 and 10 units.
TEST_F(SafeAreaKit, DirectionalAreasGrowByTheirOwnSidesInsetInCanvasUnits) {
  Screen::SetSafeArea(kNotch);
  struct Case {
    DirectionalSafeArea::Type type;
    Vector2 size;
  };
  for (auto c : {Case{DirectionalSafeArea::Type::Top, {300, 100 + 50 / 2.0f}},
                 Case{DirectionalSafeArea::Type::Bottom, {300, 100 + 30 / 2.0f}},
                 Case{DirectionalSafeArea::Type::Left, {300 + 20 / 2.0f, 100}},
                 Case{DirectionalSafeArea::Type::Right, {300 + 20 / 2.0f, 100}}}) {
    auto* fitter = Fit<DirectionalSafeArea>("Bar");
    fitter->type = c.type;
    fitter->gameObject()->SetActive(true);
    h.Step();
    // The number of pixels in one canvas unit, by which the inset is divided.
    EXPECT_NEAR(fitter->_offset, 2.0f, 1e-5);
    EXPECT_NEAR(fitter->_panel->sizeDelta().x, c.size.x, 1e-4) << static_cast<int>(c.type);
    EXPECT_NEAR(fitter->_panel->sizeDelta().y, c.size.y, 1e-4) << static_cast<int>(c.type);
    Destroy(fitter->transform()->root()->gameObject());
    // Destroy takes effect at the end of a frame, so this step clears the old canvas before the
    // next case builds its own.
    h.Step();
  }
}

TEST_F(SafeAreaKit, HeightAndWidthAreasAnchorOneAxisAndReportTheBottomInsetEveryFrame) {
  Screen::SetSafeArea(kNotch);
  auto* height = Fit<SafeHeightArea>("Column");
  auto* width = Fit<SafeWidthArea>("Row");
  std::vector<float> margins;
  // Attached while the object is still inactive, so no report from its first frame can be missed.
  height->OnBottomMarginChanged.AddListener(height, [&](float m) { margins.push_back(m); });
  height->gameObject()->SetActive(true);
  width->gameObject()->SetActive(true);
  h.Step(3);
  // The vertical edges are 30 and 30 + 640 = 670 out of 720; x stays at the 0.5 set by Fit.
  EXPECT_NEAR(height->_panel->anchorMin().y, 30.0f / 720, 1e-5);
  EXPECT_NEAR(height->_panel->anchorMax().y, 670.0f / 720, 1e-5);
  EXPECT_FLOAT_EQ(height->_panel->anchorMin().x, 0.5f);
  // The horizontal edges are 20 and 20 + 1240 = 1260 out of 1280.
  EXPECT_NEAR(width->_panel->anchorMin().x, 20.0f / 1280, 1e-5);
  EXPECT_NEAR(width->_panel->anchorMax().x, 1260.0f / 1280, 1e-5);
  EXPECT_FLOAT_EQ(width->_panel->anchorMin().y, 0.5f);
  EXPECT_GE(margins.size(), 3u);  // raised every frame, changed or not
  // The margin is passed on in screen pixels, 30, and not as the 15 canvas units it covers here.
  for (float m : margins) EXPECT_FLOAT_EQ(m, 30.0f);
  EXPECT_EQ(h.LogCount("New safe area applied to Column"), 1);
  EXPECT_EQ(h.LogCount("New safe area applied to Row"), 0);  // the width fitter says nothing
}

}  // namespace


namespace {

TEST(SpanLayout, ColumnsFillTheHeightAndATallChildStandsAlone) {
  test::Harness h;
  auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  auto* group = RectTransform::Create("Group", canvas->transform());
  // Anchoring to the top left makes x grow to the right and y run negative downwards, which gives
  // the expected positions their signs.
  group->set_anchorMin({0, 1});
  group->set_anchorMax({0, 1});
  // The width of 10 is a placeholder that the layout overwrites; the height of 300 is the limit a
  // column has to fit in.
  group->set_sizeDelta({10, 300});
  group->gameObject()->SetActive(false);
  auto* layout = group->gameObject()->AddComponent<game::HorizontalSpanLayoutGroup>();
  layout->spacing = 10;
  layout->padding = {5, 5, 7};
  // Two that share a column, one as tall as the group, one more.
  std::vector<RectTransform*> items;
  // The first two need 100 + 10 + 100 = 210 and share a column. The 300 tall item cannot join
  // them, and the last cannot go beneath it, so each takes a column of its own.
  for (Vector2 size : {Vector2(40, 100), Vector2(40, 100), Vector2(60, 300), Vector2(50, 50)}) {
    auto* item = RectTransform::Create("Item", group->transform());
    item->set_anchorMin({0, 1});
    item->set_anchorMax({0, 1});
    item->set_sizeDelta(size);
    items.push_back(item);
  }
  group->gameObject()->SetActive(true);
  h.Step();
  // Positions are item centres, hence the half sizes. Columns start at x = 5, 55 and 125, each
  // being the previous start plus that column's width and the spacing of 10.
  EXPECT_EQ(items[0]->anchoredPosition(), Vector2(5 + 20, -5 - 50));
  EXPECT_EQ(items[1]->anchoredPosition(), Vector2(5 + 20, -5 - 100 - 10 - 50));
  EXPECT_EQ(items[2]->anchoredPosition(), Vector2(5 + 40 + 10 + 30, -5 - 150));
  EXPECT_EQ(items[3]->anchoredPosition(), Vector2(5 + 40 + 10 + 60 + 10 + 25, -5 - 25));
  // The group's width is fitted to its content: 5 + 40 + 10 + 60 + 10 + 50 + 7 = 182.
  EXPECT_FLOAT_EQ(group->sizeDelta().x, 5 + 40 + 10 + 60 + 10 + 50 + 7);
}

TEST(UIFloating, TwoElementsStartedTogetherMoveOutOfPhaseAboutTheirRest) {
  test::Harness h;
  auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  auto* a = RectTransform::Create("A", canvas->transform());
  auto* b = RectTransform::Create("B", canvas->transform());
  a->set_anchoredPosition({100, 50});
  b->set_anchoredPosition({100, 50});
  auto* fa = a->gameObject()->AddComponent<game::UIFloatingEffect>();
  auto* fb = b->gameObject()->AddComponent<game::UIFloatingEffect>();
  h.Step(20);
  // Both elements share a rest position and a start frame, so the offset is what keeps their
  // heights apart.
  EXPECT_NE(fa->_timeOffset, fb->_timeOffset);
  EXPECT_NE(a->anchoredPosition().y, b->anchoredPosition().y);
  for (auto* r : {a, b}) {
    EXPECT_FLOAT_EQ(r->anchoredPosition().x, 100);
    // The swing is at most 20 units either way; the small extra allows for float rounding.
    EXPECT_LE(std::abs(r->anchoredPosition().y - 50), 20.0f + 1e-3f);
  }
}

}  // namespace
