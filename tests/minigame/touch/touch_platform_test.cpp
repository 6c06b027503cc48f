// Real SDL events through the platform layer: a finger drags a draggable, a second finger on
// the screen does not take the drag over, and the window losing focus ends the drag safely.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "engine/platform/platform.h"
#include "touch_fixture.h"

using namespace touchkit;

namespace {

// Puts SDL events into SDL's own queue and lets the platform pump them, so a test covers the whole
// way from an SDL event to the piece that moves.
class FingerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlatformOptions o;
    o.offscreen = true;
    std::string error;
    platform = engine::Platform::Create(o, error);
    // A skip in SetUp also keeps the test body from running, so no test meets the null platform or
    // scene.
    if (!platform) GTEST_SKIP() << "no offscreen SDL video here: " << error;
    platform->AttachRenderer();
    platform->PumpEvents();
    h.Step();
    scene = std::make_unique<TouchScene>(h);
    // Finger and Mouse convert with this size, so it is taken from the platform's own drawable and
    // replaces the default.
    size = platform->drawableSize();
  }
  // Steps frames with SDL's events handled first, as the app's loop does.
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      platform->PumpEvents();
      h.Step();
    }
  }
  // SDL gives a finger's position as fractions from 0 to 1 counted from the top, while the pixels
  // here count from the bottom. On 1280x720 the pixel (0, 0) becomes (0, 1) and (1279, 719)
  // becomes (1, 0). One frame is stepped per event, so events do not pile up in the same frame.
  void Finger(Uint32 type, SDL_FingerID id, Vector2 world) {
    Vector2 px = TouchScene::Screen(world);
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = px.x / static_cast<float>(size.x - 1);
    e.tfinger.y = 1.0f - px.y / static_cast<float>(size.y - 1);
    SDL_PushEvent(&e);
    Frames();
  }
  void Mouse(Uint32 type, Vector2 world) {
    // Window points are top-down; the offscreen window's points are its pixels.
    Vector2 px = TouchScene::Screen(world);
    SDL_Event e{};
    e.type = type;
    // With a height of 720 the pixel row 0 becomes 719 and row 719 becomes 0.
    int x = static_cast<int>(px.x), y = size.y - 1 - static_cast<int>(px.y);
    // The motion and button parts share the storage of the SDL_Event union, so only the part that
    // belongs to the type may be filled in.
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(platform->window());
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(platform->window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
    Frames();
  }
  void FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(platform->window());
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    Frames();
  }
  // Members are destroyed from the last to the first, so the scene and the platform go while the
  // harness still stands.
  engine::test::Harness h;
  std::unique_ptr<engine::Platform> platform;
  std::unique_ptr<TouchScene> scene;
  engine::Vector2Int size{1280, 720};
};

}  // namespace

TEST_F(FingerTest, ASecondFingerDoesNotStealTheDrag) {
  Draggable* apple = TouchScene::MakeDraggable("Apple", {-3, 0}, "apple");
  Draggable* pear = TouchScene::MakeDraggable("Pear", {3, 2}, "pear");
  int pearDowns = 0;
  pear->onPointerDownEvent.AddListener([&] { ++pearDowns; });
  Frames();

  Finger(SDL_FINGERDOWN, 1, {-3, 0});
  // Four steps of half a unit bring the apple's finger from -3 to -1 before the second finger
  // lands; the loop below takes it on to 1.
  for (int i = 1; i <= 4; ++i) Finger(SDL_FINGERMOTION, 1, {-3.0f + 0.5f * i, 0});
  Finger(SDL_FINGERDOWN, 2, {3, 2});  // a second finger lands on the pear
  Finger(SDL_FINGERMOTION, 2, {2, -2});
  for (int i = 5; i <= 8; ++i) Finger(SDL_FINGERMOTION, 1, {-3.0f + 0.5f * i, 0});
  Frames(5);
  // The piece follows the finger with a short delay, hence the tolerance. The pear must not have
  // moved, so it gets the tight default.
  ExpectNear(apple->transform()->position(), {1, 0, 0}, 0.02f);
  ExpectNear(pear->transform()->position(), {3, 2, 0});
  EXPECT_EQ(pearDowns, 0);

  Finger(SDL_FINGERUP, 2, {2, -2});  // lifting the other finger ends nothing
  Finger(SDL_FINGERMOTION, 1, {1.5f, 0.5f});
  Frames(5);
  ExpectNear(apple->transform()->position(), {1.5f, 0.5f, 0}, 0.02f);
  Finger(SDL_FINGERUP, 1, {1.5f, 0.5f});
  h.Advance(2.0);
  ExpectNear(apple->transform()->position(), {-3, 0, 0});  // dropped on nothing: back home
}

TEST_F(FingerTest, LosingFocusMidDragSendsThePieceHomeWithoutADrop) {
  // The bowl has the apple's tag and the finger stops right over it at x = 2, so an ordinary
  // release there would count as a drop.
  Container* bowl = TouchScene::MakeContainer("Bowl", {2, 0}, "apple");
  bool taken = false;
  bowl->onHandleInteraction.AddListener([&](engine::Transform*) { taken = true; });
  Draggable* apple = TouchScene::MakeDraggable("Apple", {-3, 0}, "apple");
  Frames();
  Finger(SDL_FINGERDOWN, 1, {-3, 0});
  for (int i = 1; i <= 5; ++i) Finger(SDL_FINGERMOTION, 1, {-3.0f + 1.0f * i, 0});
  Frames(3);
  FocusLost();
  h.Advance(2.0);
  EXPECT_FALSE(taken);
  ExpectNear(apple->transform()->position(), {-3, 0, 0});
  // The lost contact must not leave the piece locked: it can be picked up again.
  EXPECT_TRUE(apple->isDraggable);
}

TEST_F(FingerTest, TheMouseDragsTooAndAFingerWaitsWhileTheButtonIsHeld) {
  Container* bowl = TouchScene::MakeContainer("Bowl", {2, 0}, "apple");
  TouchScene::AddStorageForTests(bowl);
  Draggable* apple = TouchScene::MakeDraggable("Apple", {-3, 0}, "apple");
  Frames();
  Mouse(SDL_MOUSEBUTTONDOWN, {-3, 0});
  for (int i = 1; i <= 5; ++i) Mouse(SDL_MOUSEMOTION, {-3.0f + 1.0f * i, 0});
  Finger(SDL_FINGERDOWN, 3, {-3, 2});  // ignored while the mouse holds the contact
  Finger(SDL_FINGERMOTION, 3, {-1, 2});
  Frames(3);
  // The apple is where the mouse stopped, -3 + 5 = 2, and not near the finger at (-1, 2).
  ExpectNear(apple->transform()->position(), {2, 0, 0}, 0.02f);
  Mouse(SDL_MOUSEBUTTONUP, {2, 0});
  h.Advance(1.0);
  // Hanging below the storage shows that the release of the button was taken as a drop into the
  // bowl.
  EXPECT_EQ(apple->transform()->parent(), bowl->storageParent.get());
}
