#include "scenes/scenes.h"

#include "engine/core/scene.h"

namespace scenes {

void RegisterAll() {
  // The first scene; its contents arrive with the app services.
  engine::SceneManager::RegisterScene("SplashScene", 0, [](engine::Scene&) {});
}

}  // namespace scenes
