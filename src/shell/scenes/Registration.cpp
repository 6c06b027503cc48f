// The first scene and the shell scenes this folder builds, and the catalogue loaded at every start.
#include "shell/scenes/CookingEnums.h"
#include "shell/scenes/GameDataManager.h"
#include "shell/scenes/GameScene.h"
#include "shell/scenes/HomeScene.h"
#include "shell/scenes/SplashScene.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace game {

void RegisterShellScenes() {
  namespace S = DarazerIzod::Scripts;
  using Scenes = S::CookingEnums::Scenes;
  auto add = [](Scenes scene, engine::SceneBuilder builder) {
    engine::SceneManager::RegisterScene(S::ToString(scene), static_cast<int>(scene), std::move(builder));
  };
  add(Scenes::SplashScene, &MavoBase::MainApp::BuildSplashScene);
  add(Scenes::MoreAppsScene, &S::BuildMoreAppsScene);
  add(Scenes::HomeScene, &S::BuildHomeScene);
  add(Scenes::SelectionScene, &S::BuildSelectionScene);
  add(Scenes::GameScene, &S::BuildGameScene);
  static const bool catalogue = engine::RegisterProgramLoad(&S::GameDataManager::LoadAllGameData);
  (void)catalogue;
}

}  // namespace game
