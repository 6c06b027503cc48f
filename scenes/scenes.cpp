#include "scenes/scenes.h"

#include "engine/core/scene.h"
#include "scenes/app_services.h"
#include "scenes/splash_placeholder.h"

namespace scenes {

void RegisterAll() {
  // The first scene: the app-wide services, then what the child sees.
  engine::SceneManager::RegisterScene("SplashScene", 0, [](engine::Scene& scene) {
    BuildAppServices(scene);
    BuildSplashPlaceholder(scene);
  });
}

}  // namespace scenes
