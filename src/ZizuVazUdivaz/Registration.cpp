// The scenes this folder builds.
#include "ZizuVazUdivaz/AppServices.h"
#include "ZizuVazUdivaz/SplashPlaceholder.h"
#include "engine/core/scene.h"

namespace game {

void RegisterZizuVazUdivaz() {
  // The first scene: the app-wide services, then what the child sees.
  engine::SceneManager::RegisterScene("SplashScene", 0, [](engine::Scene& scene) {
    BuildAppServices(scene);
    BuildSplashPlaceholder(scene);
  });
}

}  // namespace game
