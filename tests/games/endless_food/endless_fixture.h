#pragma once
// One endless game's scene loaded as the game scene holds it: its camera taking touches and an
// event system beside it.
#include <gtest/gtest.h>

#include <string>

#include "minigame/MiniGame.h"
#include "minigame/recipe/SceneParts.h"
#include "engine/core/scene.h"
#include "engine/input/event_system.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "scenes/scenes.h"

class EndlessScene : public ::testing::Test {
 protected:
  void Load(const std::string& scene) {
    scenes::RegisterAll();
    engine::Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene(scene));
    engine::test::MainCamera();
    game::RecipeKit::PrepareCamera();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // The sequence starts its one mini-game on a later frame.
    ASSERT_TRUE(h.StepUntil([] { return !engine::FindObjectsOfType<game::MavoBase::Core::Scripts::MiniGame>().empty(); }));
  }
  template <class T>
  T* Find() {
    auto found = engine::FindObjectsOfType<T>();
    return found.empty() ? nullptr : found.front();
  }
  engine::test::Harness h;
};
