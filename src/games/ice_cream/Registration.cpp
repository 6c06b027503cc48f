/*
 * Gives the scene manager the name and builder function of the rolled ice cream scene.
 */
#include "engine/core/scene.h"

namespace game {
namespace RolledIceCream {
void BuildRolledIceCreamScene(engine::Scene&);
}
void RegisterRolledIceCream() {
  engine::SceneManager::RegisterScene("RolledIceCream", -1, RolledIceCream::BuildRolledIceCreamScene);
}
}  // namespace game
