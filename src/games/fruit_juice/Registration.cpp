/*
 * Puts the fruit juice scene's builder on the scene manager's list as FruitJuice.
 */
#include "engine/core/scene.h"

namespace game {
namespace FruitJuice {
void BuildFruitJuiceScene(engine::Scene&);
}
void RegisterFruitJuice() { engine::SceneManager::RegisterScene("FruitJuice", -1, FruitJuice::BuildFruitJuiceScene); }
}  // namespace game
