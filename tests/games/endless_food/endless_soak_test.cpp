// Endless games run for minutes: after five minutes of a child's random taps and drags a game
// holds no more objects and runs no more tweens than it did after one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "minigame/recipe/SceneParts.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/event_system.h"
#include "engine/render/screen.h"
#include "engine/script/monkey.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "engine/tween/tween.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {

struct Peak {
  size_t objects = 0;
  int tweens = 0;
};

class EndlessSoak : public ::testing::TestWithParam<const char*> {};

TEST_P(EndlessSoak, FiveMinutesOfPlayGrowNothing) {
  scenes::RegisterAll();
  Screen::SetResolution(1280, 720);
  // Coarse frames: five minutes in few steps (the games' timings are seconds long).
  test::Harness h({.frameSeconds = 1.0 / 20.0, .seed = 7});
  ASSERT_TRUE(h.LoadScene(GetParam()));
  // The game scene's camera and event system, which the game is loaded beside.
  test::MainCamera();
  game::RecipeKit::PrepareCamera();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  script::Monkey monkey(11);
  monkey.set_backKeys(false);
  auto play = [&](double from, double to, Peak* peak) {
    for (double t = from; t < to; t += h.frameSeconds()) {
      h.Step();
      monkey.AfterFrame();
      if (!peak) continue;
      peak->objects = std::max(peak->objects, FindObjectsOfType<Transform>(true).size());
      peak->tweens = std::max(peak->tweens, tween::ActiveCount());
    }
  };
  Peak first, last;
  play(0, 40, nullptr);
  play(40, 60, &first);
  play(60, 280, nullptr);
  play(280, 300, &last);
  // A few objects and tweens come and go with what is on screen at that moment.
  EXPECT_LE(last.objects, first.objects + 4) << "objects after one minute: " << first.objects;
  EXPECT_LE(last.tweens, first.tweens + 8) << "tweens after one minute: " << first.tweens;
  for (const log::Line& line : h.logLines()) {
    // Without the shell there are no packaged labels for the sequence to load by.
    if (line.text.starts_with("No resource locations found")) continue;
    EXPECT_NE(line.level, log::Level::Error) << line.text;
  }
}

INSTANTIATE_TEST_SUITE_P(Games, EndlessSoak, ::testing::Values("TapToFeed", "TapAndPop", "SizeSorting", "MergingGame"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
