// The first scene a person sees: the logo over the splash video (the sunburst behind it), filling the screen.
#include "engine/render/art.h"
#include "tests/gl/gl_fixture.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {
class Splash : public gltest::GLScene {};
}  // namespace

TEST_F(Splash, ShowsTheLogoOverTheVideoAndNothingBare) {
  // The fixture's own camera goes; the scene brings its own.
  DestroyImmediate(camera->gameObject());
  camera = nullptr;
  scenes::RegisterAll();
  ASSERT_TRUE(h.LoadScene("SplashScene"));
  h.Step();
  ASSERT_TRUE(Camera::main());
  Color32 clear(Camera::main()->backgroundColor);

  auto px = ReadScreen();
  // The logo's cream plaque and its red letters in the middle band; the burst (never the bare
  // clear colour) everywhere around it.
  int cream = 0, red = 0, bare = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Color32 c = At(px, x, y);
      bool middle = std::abs(y - kH / 2) < kH / 5 && std::abs(x - kW / 2) < kW / 4;
      if (middle) {
        cream += gltest::ChannelDiff(c, Color32(255, 246, 224, 255)) <= 12;
        red += gltest::ChannelDiff(c, Color32(232, 87, 75, 255)) <= 16;
      } else {
        bare += gltest::ChannelDiff(c, clear) <= 1;
      }
    }
  EXPECT_GT(cream, kW * kH / 100);
  EXPECT_GT(red, kW * kH / 400);
  EXPECT_LT(bare, kW * kH / 50);
  // Art only: nothing fell back to a checker board.
  EXPECT_FALSE(h.LogContains("checker"));
}
