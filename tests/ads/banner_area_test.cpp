// The flag that tells a press on the banner strip at the top of the screen from one below it.
#include <gtest/gtest.h>

#include "ads/TouchBlockBoolHandler.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using engine::Vector2;
using game::AdsAreaBlocker::TouchBlockBoolHandler;

namespace {

// A 1280x720 screen with a main camera and an event system, and a finger on it.
struct BannerScene {
  explicit BannerScene(engine::test::Harness& h) : pointer(h) {
    engine::Screen::SetResolution(1280, 720);
    auto* camera = engine::test::MainCamera(3.6f);
    camera->gameObject()->AddComponent<engine::Physics2DRaycaster>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  }
  engine::test::Pointer pointer;
};

// --- the banner-area flag ------------------------------------------------------------------

struct EdgeCase {
  const char* name;
  float yFromTop;  // frame pixels from the top edge
  bool blocked;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class BannerArea : public ::testing::TestWithParam<EdgeCase> {
 protected:
  engine::test::Harness h;
};

// Pointer points have their origin at the lower left.
Vector2 FromTop(float x, float yFromTop) { return {x, 720.0f - yFromTop}; }

TEST_P(BannerArea, APressSetsTheFlagOnlyInsideTheTopStrip) {
  BannerScene scene(h);
  auto* blocker = TouchBlockBoolHandler::BuildOverBanner();
  h.Step(1);
  EXPECT_EQ(TouchBlockBoolHandler::Instance(), blocker);
  scene.pointer.Press(FromTop(640, GetParam().yFromTop));
  EXPECT_EQ(blocker->isOnTouchBlock, GetParam().blocked);
  scene.pointer.Release(FromTop(640, GetParam().yFromTop));
  EXPECT_FALSE(blocker->isOnTouchBlock);
}

INSTANTIATE_TEST_SUITE_P(Edges, BannerArea,
                         ::testing::Values(EdgeCase{"TopRow", 0.5f, true}, EdgeCase{"LastRowInside", 71.5f, true},
                                           EdgeCase{"FirstRowBelow", 72.5f, false},
                                           EdgeCase{"MiddleOfTheScreen", 360.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BannerAreaFlag, ReleasingOutsideTheStripStillClearsIt) {
  engine::test::Harness h;
  BannerScene scene(h);
  auto* blocker = TouchBlockBoolHandler::BuildOverBanner();
  h.Step(1);
  scene.pointer.Press(FromTop(20, 30));
  ASSERT_TRUE(blocker->isOnTouchBlock);
  scene.pointer.Move(FromTop(300, 400));
  EXPECT_TRUE(blocker->isOnTouchBlock) << "the finger is still the one pressed on the banner";
  scene.pointer.Release(FromTop(300, 400));
  EXPECT_FALSE(blocker->isOnTouchBlock);
  // The strip spans the whole width: a press at either side edge counts.
  scene.pointer.Press(FromTop(1279.5f, 30));
  EXPECT_TRUE(blocker->isOnTouchBlock);
  scene.pointer.Release(FromTop(1279.5f, 30));
}

}  // namespace
