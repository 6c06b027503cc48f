// The first scene a person sees: a warm full-screen colour with the app's name in the middle.
#include "gl_fixture.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {
class Splash : public gltest::GLScene {};
}  // namespace

TEST_F(Splash, PlaceholderShowsTheNameOnAPlainColour) {
  // The fixture's own camera goes; the scene brings its own.
  DestroyImmediate(camera->gameObject());
  camera = nullptr;
  scenes::RegisterAll();
  ASSERT_TRUE(h.LoadScene("SplashScene"));
  h.Step();
  Camera* main = Camera::main();
  ASSERT_TRUE(main);
  Color32 background(main->backgroundColor);
  EXPECT_EQ(background.a, 255);
  EXPECT_NE(background, Color32(0, 0, 0, 255));

  auto px = ReadScreen();
  int strayOutside = 0, inkInside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Color32 c = At(px, x, y);
      bool band = std::abs(y - kH / 2) <= kH / 8;  // where the centred name sits
      if (!band) strayOutside += gltest::ChannelDiff(c, background) > 1;
      if (band) inkInside += c.r + c.g + c.b < (background.r + background.g + background.b) / 2;
    }
  EXPECT_EQ(strayOutside, 0);
  EXPECT_GT(inkInside, 100);  // dark letters: "Cooking Games"
}
