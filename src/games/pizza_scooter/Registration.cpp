/*
 * Registers the scooter ride's builder with the scene manager by name.
 */
#include "engine/core/scene.h"

namespace game {
void BuildPizzaScooterScene(engine::Scene&);
void RegisterPizzaScooter() { engine::SceneManager::RegisterScene("PizzaScooter", -1, BuildPizzaScooterScene); }
}  // namespace game
