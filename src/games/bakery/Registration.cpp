/*
 * Enters the cupcake bakery's build function in the scene manager under "CupcakeBakery".
 */
#include "games/bakery/CupcakeBakeryScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterCupcakeBakery() { engine::SceneManager::RegisterScene("CupcakeBakery", -1, CupcakeBakery::BuildCupcakeBakeryScene); }
}  // namespace game
