// "Bouncy Food": the foods come out on the floor and shelves, the walls keep a flung food in the
// room, a touch on a food grabs it and one on the wall behind is a miss.
#include <gtest/gtest.h>

#include "games/bouncy_food/BouncyFoodGame.h"
#include "minigame/touch/SmallHelpers.h"
#include "templates/drag_and_bounce/ScreenColliderHandler.h"
#include "engine/input/input.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::BouncyFood::BouncyFoodPlay;
using game::MavoBase::GameTemplates::DragAndBounceGame::Scripts::ScreenColliderHandler;

namespace {

class BouncyFood : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    game::ScreenBoundsManager::ResetForTests();
    ASSERT_TRUE(h.LoadScene("BouncyFood"));
    camera = engine::test::MainCamera();
    h.Step();
  }
  void TearDown() override {
    InputFeed::Reset();
    game::ScreenBoundsManager::ResetForTests();
  }
  BouncyFoodPlay* Play() {
    BouncyFoodPlay* play = nullptr;
    h.StepUntilReal([&] {
      auto all = FindObjectsOfType<BouncyFoodPlay>();
      play = all.empty() ? nullptr : all.front();
      return play != nullptr;
    });
    return play;
  }
  Vector2 Screen(Vector3 world) const {
    const Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  test::Harness h;
  Camera* camera = nullptr;
};

TEST_F(BouncyFood, FoodsComeOutAndAFlungOneStaysInTheRoom) {
  BouncyFoodPlay* play = Play();
  ASSERT_NE(play, nullptr);
  h.Advance(1.0);
  ASSERT_EQ(play->handler->Characters().size(), 6u);
  ASSERT_NE(ScreenColliderHandler::Instance(), nullptr);
  EXPECT_EQ(ScreenColliderHandler::Instance()->Wall(ScreenColliderHandler::Side::Left)->gameObject()->tag(), "Wall");

  // A miss first: the empty wall high up.
  InputFeed::PointerDown(Screen({0, 3.5f, 0}));
  h.Step(2);
  InputFeed::PointerUp(Screen({0, 3.5f, 0}));
  h.Step(2);
  EXPECT_EQ(play->Misses(), 1);
  EXPECT_EQ(play->Grabs(), 0);

  // The food on the middle of the floor, thrown hard to the right.
  GameObject* food = nullptr;
  for (const auto& c : play->handler->Characters())
    if (!food || std::abs(c->transform()->position().x) < std::abs(food->transform()->position().x)) food = c.get();
  ASSERT_NE(food, nullptr);
  const Vector3 at = food->transform()->position();
  InputFeed::PointerDown(Screen(at));
  h.Step(2);
  EXPECT_EQ(play->Grabs(), 1);
  for (int i = 1; i <= 10; ++i) {
    InputFeed::PointerMove(Screen(at + Vector3{0.6f * static_cast<float>(i), 0.3f * static_cast<float>(i), 0}));
    h.Step();
  }
  InputFeed::PointerUp(Screen(at + Vector3{6, 3, 0}));
  h.Step();
  EXPECT_EQ(play->Misses(), 1);
  const float X = ScreenColliderHandler::Instance()->ScreenXDistance();
  for (int i = 0; i < 240; ++i) {
    h.Step();
    const Vector3 p = food->transform()->position();
    ASSERT_LT(std::abs(p.x), X + 0.1f) << "frame " << i;
    ASSERT_GT(p.y, -5.1f) << "frame " << i;
  }
}

}  // namespace
