/*
 * Loads the splash scene, lets it run, and checks the app-wide managers, the touch block and the
 * first analytics event. It then loads an empty scene and looks for the plugin manager and the
 * initializer again. Scenes are registered first because the load goes by name.
 */
#include <gtest/gtest.h>

#include "shell/navigation/CanvasPanelsManager.h"
#include "services/core/PluginManager.h"
#include "shell/navigation/SystemBackNavigator.h"
#include "services/initializer/modules/FirebaseModuleInitializer.h"
#include "services/initializer/TheInitializer.h"
#include "engine/sdk/sdk.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

using namespace engine;

TEST(SplashServices, TheFirstSceneBringsTheAppWideObjectsAndTheStartUpQueue) {
  scenes::RegisterAll();
  test::Harness h;
  ASSERT_TRUE(h.LoadScene("SplashScene"));
  h.Advance(5);
  ASSERT_NE(game::PluginManager::Instance(), nullptr);
  // Fatal if null, because the next two checks call through this pointer.
  ASSERT_NE(game::AudioHandler::Instance(), nullptr);
  EXPECT_NE(game::AudioHandler::Instance()->soundsAudioSource(), nullptr);
  EXPECT_NE(game::AudioHandler::Instance()->GetCommonAudioClip(game::CommonSound::ButtonClick), nullptr);
  EXPECT_NE(game::SystemBackNavigator::InstanceIfExists(), nullptr);
  EXPECT_TRUE(game::CanvasPanelsManager::IsTouchEnabled());
  // The block must show at once, with no frame stepped in between.
  game::CanvasPanelsManager::BlockTouch(true);
  EXPECT_FALSE(game::CanvasPanelsManager::IsTouchEnabled());
  game::CanvasPanelsManager::BlockTouch(false);

  namespace M = game::ZizuVazUdivaz::Initializer::Modules;
  ASSERT_NE(M::FirebaseModuleInitializer::Instance(), nullptr);
  EXPECT_TRUE(M::FirebaseModuleInitializer::Instance()->IsInitialized());
  auto& events = sdk::Local<sdk::LocalAnalytics>().events();
  // Stops here on an empty list, since front() below needs at least one event.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().name, "first_app_open");

  // The app-wide objects outlive the scene.
  SceneManager::RegisterScene("AfterSplash", 90, [](Scene&) {});
  // This scene's builder is empty, so it puts no managers of its own in place for the checks
  // below.
  ASSERT_TRUE(h.LoadScene("AfterSplash"));
  EXPECT_NE(game::PluginManager::Instance(), nullptr);
  EXPECT_NE(M::TheInitializer::InstanceIfExists(), nullptr);
}
