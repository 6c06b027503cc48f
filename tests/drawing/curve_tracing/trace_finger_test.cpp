// Real SDL finger events through the platform layer: the finger that pressed the brush drives
// it; a second finger neither takes the brush over nor ends the drag when it lifts.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "engine/platform/platform.h"
#include "trace_fixture.h"

using namespace tracetest;

namespace {

class TraceFingers : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<TraceScene>();  // the engine first: the platform attaches to it
    engine::PlatformOptions o;
    o.offscreen = true;
    std::string error;
    platform = engine::Platform::Create(o, error);
    if (!platform) GTEST_SKIP() << "no offscreen SDL video here: " << error;
    platform->AttachRenderer();
    platform->PumpEvents();
    size = platform->drawableSize();
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      platform->PumpEvents();
      scene->h.Step();
    }
  }
  void Finger(Uint32 type, SDL_FingerID id, Vector2 world) {
    Vector2 px = engine::test::Pointer::ScreenOf({world, 0});
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = px.x / static_cast<float>(size.x - 1);
    e.tfinger.y = 1.0f - px.y / static_cast<float>(size.y - 1);
    SDL_PushEvent(&e);
    Frames();
  }
  std::unique_ptr<TraceScene> scene;
  std::unique_ptr<engine::Platform> platform;
  engine::Vector2Int size{1280, 720};
};

TEST_F(TraceFingers, ASecondFingerNeitherStealsNorEndsTheTrace) {
  TraceScene& s = *scene;
  s.Add<Line>({-1.5f, 0, 0}, {1.5f, 0, 0});
  s.Begin();
  Finger(SDL_FINGERDOWN, 1, {-1.5f, 0});
  EXPECT_EQ(s.starts, 1);
  Finger(SDL_FINGERMOTION, 1, {-1.0f, 0});
  Finger(SDL_FINGERMOTION, 1, {-0.5f, 0});
  ExpectAt(s.Brush(), {-0.5f, 0});

  // A second finger lands ahead on the line and slides to its end.
  Finger(SDL_FINGERDOWN, 2, {1.0f, 0});
  Finger(SDL_FINGERMOTION, 2, {1.5f, 0});
  ExpectAt(s.Brush(), {-0.5f, 0});
  EXPECT_EQ(s.starts, 1);
  Finger(SDL_FINGERUP, 2, {1.5f, 0});
  EXPECT_EQ(s.cancels, 0) << "lifting the other finger ends nothing";
  EXPECT_TRUE(s.input->DragStarted());

  Finger(SDL_FINGERMOTION, 1, {0.5f, 0});
  ExpectAt(s.Brush(), {0.5f, 0});
  Finger(SDL_FINGERUP, 1, {0.5f, 0});
  EXPECT_EQ(s.cancels, 1);
  EXPECT_EQ(s.input->FingerId(), -1);

  // The next press, by any finger, drives the brush again from where it stopped.
  Finger(SDL_FINGERDOWN, 3, {0.5f, 0});
  EXPECT_EQ(s.starts, 2);
  Finger(SDL_FINGERMOTION, 3, {1.6f, 0});
  EXPECT_EQ(s.allFinished, 1);
  Finger(SDL_FINGERUP, 3, {1.6f, 0});
}

}  // namespace
