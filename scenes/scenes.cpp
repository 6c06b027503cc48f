#include "scenes/scenes.h"

#include "engine/core/scene.h"
#include "scenes/splash_placeholder.h"

namespace scenes {

void RegisterAll() {
  // The first scene; its contents arrive with the app services.
  engine::SceneManager::RegisterScene("SplashScene", 0, BuildSplashPlaceholder);
}

}  // namespace scenes
