/*
 * Registers the cupcake scene's builder, declared here by hand, by name.
 */
#include "engine/core/scene.h"

namespace game {
void BuildCupcakeClimbScene(engine::Scene&);
void RegisterCupcakeClimb() { engine::SceneManager::RegisterScene("CupcakeClimb", -1, BuildCupcakeClimbScene); }
}  // namespace game
