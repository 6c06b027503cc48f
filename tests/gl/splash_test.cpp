// The first scene a person sees.
#include "gl_fixture.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {
class Splash : public gltest::GLScene {};
}  // namespace

TEST_F(Splash, PlaceholderFillsTheScreenWithItsColour) {
  // The fixture's own camera goes; the scene brings its own.
  DestroyImmediate(camera->gameObject());
  camera = nullptr;
  scenes::RegisterAll();
  ASSERT_TRUE(h.LoadScene("SplashScene"));
  h.Step();
  Camera* main = Camera::main();
  ASSERT_TRUE(main);
  Color32 want(main->backgroundColor);
  EXPECT_EQ(want.a, 255);
  EXPECT_NE(want, Color32(0, 0, 0, 255));
  auto px = ReadScreen();
  int other = 0;
  for (const Color32& c : px) other += gltest::ChannelDiff(c, want) > 1;
  EXPECT_EQ(other, 0);
}
