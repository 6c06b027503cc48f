/*
 * Registers the nachos scene by name with its build function.
 */
#include "engine/core/scene.h"

namespace game {
namespace Nachos {
void BuildNachosScene(engine::Scene&);
}
void RegisterNachos() { engine::SceneManager::RegisterScene("Nachos", -1, Nachos::BuildNachosScene); }
}  // namespace game
