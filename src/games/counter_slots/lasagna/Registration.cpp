/*
 * Registers the lasagna scene's builder by name, so the scene manager can build it.
 */
#include "games/counter_slots/lasagna/LasagnaScene.h"

namespace game {
void RegisterLasagna() { engine::SceneManager::RegisterScene("Lasagna", -1, BuildLasagnaScene); }
}  // namespace game
