/*
 * Registers the ice-cream truck scene by name together with the function that builds it.
 */
#include "engine/core/scene.h"

namespace game {
namespace IcecreamTruck {
void BuildIceCreamTruckScene(engine::Scene&);
}
void RegisterIceCreamTruck() {
  engine::SceneManager::RegisterScene("IceCreamTruck", -1, IcecreamTruck::BuildIceCreamTruckScene);
}
}  // namespace game
