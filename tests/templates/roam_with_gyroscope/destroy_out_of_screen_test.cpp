// Objects that left the main camera's view go at the next look, on a wide and on a tall window.
#include <gtest/gtest.h>

#include "templates/roam_with_gyroscope/DestroyOutOfScreenObject.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::MavoBase::GameTemplates::RoamWithGyroscope::Scripts::DestroyOutOfScreenObject;

namespace {

struct Window {
  const char* name;
  int width, height;
};
// GoogleTest finds this by the argument's type and prints the window's name in messages instead of
// the raw bytes of the struct.
void PrintTo(const Window& w, std::ostream* os) { *os << w.name; }

class OutOfScreen : public ::testing::TestWithParam<Window> {
 protected:
  void SetUp() override {
    Screen::SetResolution(GetParam().width, GetParam().height);
    engine::test::MainCamera();
    // The view reaches 5 units up and down, so its half width is 5 times the aspect ratio: 1280 /
    // 720 gives about 8.89 and 768 / 1024 gives 3.75.
    halfWidth = 5.0f * static_cast<float>(GetParam().width) / static_cast<float>(GetParam().height);
  }
  // The reference turns false once the object is destroyed, so tests can ask after an object that
  // may be gone.
  Ref<GameObject> Watched(Vector3 at) {
    auto* g = GameObject::Create("Roamer");
    g->transform()->set_position(at);
    g->AddComponent<DestroyOutOfScreenObject>();
    return g;
  }
  test::Harness h;
  float halfWidth = 0;
};

TEST_P(OutOfScreen, GoesAtTheFirstLookAfterTenSecondsOnlyWhenOutside) {
  const float hw = halfWidth;
  // 0.05 inside the right and the top edge at once, while the next two lie 0.05 outside one edge
  // each. This pins the border for both window shapes.
  Ref<GameObject> insideEdge = Watched({hw - 0.05f, 4.95f, 0});
  Ref<GameObject> rightOf = Watched({hw + 0.05f, 0, 0});
  Ref<GameObject> below = Watched({0, -5.05f, 0});
  Ref<GameObject> wanderer = Watched({0, 0, 0});
  h.Step();
  // Moved out after its first frame, so the look must use the position of that moment and not the
  // starting one.
  wanderer->transform()->set_position({-hw - 3, 0, 0});
  h.Advance(9.9);
  EXPECT_TRUE(rightOf && below && wanderer) << "never a look before the first ten seconds";
  h.Advance(0.2);
  EXPECT_TRUE(insideEdge);
  EXPECT_FALSE(rightOf);
  EXPECT_FALSE(below);
  EXPECT_FALSE(wanderer);
  // Looks again every ten seconds.
  insideEdge->transform()->set_position({0, 6, 0});
  h.Advance(9.5);
  EXPECT_TRUE(insideEdge);
  h.Advance(0.6);
  EXPECT_FALSE(insideEdge);
}

TEST_P(OutOfScreen, TheSamePointIsInsideOneWindowAndOutsideTheOther) {
  // 6 units right of the middle: inside 1280x720 (half width 8.9), outside 768x1024 (3.75).
  Ref<GameObject> g = Watched({6, 0, 0});
  h.Advance(10.1);
  EXPECT_EQ(static_cast<bool>(g), halfWidth > 6);
}

INSTANTIATE_TEST_SUITE_P(Windows, OutOfScreen,
                         ::testing::Values(Window{"Wide1280x720", 1280, 720}, Window{"Tall768x1024", 768, 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutOfScreenWithoutCamera, LogsAndLeavesTheObject) {
  test::Harness h;
  auto* g = GameObject::Create("Roamer");
  // Far outside any view used here, so only the lack of a camera can be what keeps it.
  g->transform()->set_position({100, 0, 0});
  g->AddComponent<DestroyOutOfScreenObject>();
  Ref<GameObject> ref = g;
  h.Advance(10.1);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(h.LogContains("no camera"));
}

}  // namespace
