// The platform layer on SDL's offscreen driver: SDL events in, the engine's pointer model, keys,
// screen size and app messages out.
#include "engine/platform/platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/render.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

// Keeps the messages in the order they arrive, so a test can check both their sequence and that
// repeats were dropped.
struct AppEvents : Behaviour {
  std::vector<std::string> heard;
  void OnApplicationPause(bool p) override { heard.push_back(p ? "pause" : "resume"); }
  void OnApplicationFocus(bool f) override { heard.push_back(f ? "focus" : "blur"); }
};

// Tests put raw events on SDL's own queue, PumpEvents turns them into engine input, and a harness
// step makes that input visible through Input. Nothing pushed has an effect before the next pump.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformOptions o;
    o.offscreen = true;
    std::string error;
    platform = Platform::Create(o, error);
    // Skipping in SetUp also skips the test body, so the tests may use `platform` without a null
    // check.
    if (!platform) GTEST_SKIP() << "no offscreen SDL video here: " << error;
    platform->AttachRenderer();
    platform->PumpEvents();  // whatever SDL says about a new window
    h.Step();
  }

  // SDL_PushEvent copies the event, so a local one is enough. It returns 1 when the event was
  // queued and 0 when a filter dropped it, so a dropped event fails here too.
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // Positions are window pixels with y growing downwards, as SDL reports them. SDL_Event is a
  // union, so only the member that belongs to `type` is filled; `button` is ignored for motion.
  void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(platform->window());
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(platform->window());
      e.button.which = which;
      e.button.button = button;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  // Finger positions are fractions of the window from 0 to 1, again with y downwards, unlike the
  // pixel positions of the mouse.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  void Key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(platform->window());
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    Push(e);
  }
  void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(platform->window());
    e.window.event = event;
    Push(e);
  }
  // Events in, then one frame.
  void Frame() {
    platform->PumpEvents();
    h.Step();
  }

  // The harness is declared first so that it outlives the platform.
  test::Harness h;
  std::unique_ptr<Platform> platform;
};

}  // namespace

TEST_F(PlatformTest, TheLeftMouseButtonIsThePrimaryContactWithYUp) {
  // The flipped positions below depend on this height: y 20 from the top becomes 720 - 1 - 20 =
  // 699, and 700 becomes 19.
  ASSERT_EQ(Screen::height(), 720);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 699));
  EXPECT_FALSE(Input::primaryIsTouch());
  Mouse(SDL_MOUSEMOTION, 30, 700);
  Frame();
  EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(30, 19));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Mouse(SDL_MOUSEBUTTONUP, 30, 700);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Right and middle buttons are buttons 1 and 2, not contacts.
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(PlatformTest, TheFirstFingerIsTheContactAndOthersWait) {
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(Input::primaryIsTouch());
  // Fractions are scaled by the last pixel index, not the size, so 1.0 still lands on screen: 0.5
  // * 1279 = 639.5, and 0.25 from the top is 0.75 * 719 = 539.25 from the bottom.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(0.5f * 1279, 0.75f * 719));
  // A second finger and the mouse change nothing while finger 7 is down.
  Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  // The release of the waiting finger matters as much as its press: it must not end the contact
  // that finger 7 holds.
  Finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(0.5f * 1279, 0.75f * 719));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Finger(SDL_FINGERMOTION, 7, 0.0f, 1.0f);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 0));
  Finger(SDL_FINGERUP, 7, 0.0f, 1.0f);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The contact is still reported in the frame of its release, so it takes one more frame for the
  // count to reach 0.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(PlatformTest, MouseEventsMadeFromTouchesAreIgnored) {
  // SDL marks mouse events it makes from touches with this id. The platform already handles the
  // finger events, so accepting these as well would count one touch twice.
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(PlatformTest, KeysAndTheWheel) {
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  Key(SDL_KEYDOWN, SDLK_a);
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  // The back key reacts to the release of Escape, not the press.
  Key(SDL_KEYUP, SDLK_ESCAPE);
  Frame();
  EXPECT_TRUE(Input::BackKeyReleased());
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 2.0f;
  wheel.wheel.y = 2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(wheel);
  Frame();
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
}

TEST_F(PlatformTest, FocusAndMinimiseReachComponentsOnceEach) {
  auto* ears = GameObject::Create("ears")->AddComponent<AppEvents>();
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  Frame();
  ASSERT_TRUE(Input::GetMouseButton(0));
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  // SDL may repeat a window event, so each one is sent twice here, yet components must hear of the
  // change once.
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));  // the contact was cancelled
  // All four events go through a single pump, so the states may not be merged into a final one:
  // pause and resume must both be heard.
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Window(SDL_WINDOWEVENT_RESTORED);
  Frame();
  EXPECT_EQ(ears->heard, (std::vector<std::string>{"blur", "focus", "pause", "resume"}));
  EXPECT_TRUE(Application::isFocused());
  EXPECT_FALSE(Application::isPaused());
}

TEST_F(PlatformTest, ClosingTheWindowOrQuittingEndsTheLoop) {
  // PumpEvents is called directly because its return value tells the main loop whether to go on,
  // and Frame drops it.
  EXPECT_TRUE(platform->PumpEvents());
  Window(SDL_WINDOWEVENT_CLOSE);
  EXPECT_FALSE(platform->PumpEvents());
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(PlatformTest, SdlQuitEndsTheLoop) {
  SDL_Event q{};
  q.type = SDL_QUIT;
  Push(q);
  EXPECT_FALSE(platform->PumpEvents());
}

TEST_F(PlatformTest, ResizingChangesTheScreenAndTheFrameFollows) {
  if (!platform->hasGL()) GTEST_SKIP() << "no OpenGL here";
  auto* go = GameObject::Create("Main Camera");
  auto* cam = go->AddComponent<Camera>();
  cam->backgroundColor = Color(0, 1, 0, 1);
  // The size change reaches the engine as a queued event. Frame pumps before it steps, so the very
  // next picture is already drawn at the new size.
  SDL_SetWindowSize(platform->window(), 640, 360);
  Frame();
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 360);
  ASSERT_TRUE(platform->renderer());
  std::vector<Color32> px;
  // The last pixel of the 640 by 360 screen, one by one in size. It has the camera's colour only
  // if the viewport covers the new size to its corner.
  platform->renderer()->ReadScreen({639, 359, 1, 1}, px);
  EXPECT_EQ(px.at(0), Color32(0, 255, 0, 255));
  platform->Present();
}

TEST_F(PlatformTest, F11TogglesFullScreen) {
  ASSERT_FALSE(platform->fullscreen());
  Key(SDL_KEYDOWN, SDLK_F11);
  // The release comes in the same frame as the press. If it toggled as well, the window would be
  // back out of full screen by the check below.
  Key(SDL_KEYUP, SDLK_F11);
  Frame();
  EXPECT_TRUE(platform->fullscreen());
  Key(SDL_KEYDOWN, SDLK_F11);
  Frame();
  EXPECT_FALSE(platform->fullscreen());
}

TEST_F(PlatformTest, TheRendererLeavesWithThePlatform) {
  if (!platform->hasGL()) GTEST_SKIP() << "no OpenGL here";
  EXPECT_STREQ(RenderSystem::Get()->backend().name(), "opengl");
  // Destroying the platform takes its renderer along, so the render system must fall back to the
  // null backend before the next frame.
  platform.reset();
  EXPECT_STREQ(RenderSystem::Get()->backend().name(), "null");
  h.Step();  // drawing on goes on with the null backend
}
