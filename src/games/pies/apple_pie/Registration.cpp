/*
 * Registers the three animator hooks by name along with the scene, so that animator data loaded
 * while the scene is built can refer to them.
 */
#include "games/pies/apple_pie/ApplePieGameManager.h"
#include "games/pies/apple_pie/ApplePieScene.h"
#include "engine/anim/animator_data.h"
#include "engine/core/scene.h"

namespace game {
void RegisterApplePie() {
  engine::AnimatorData::RegisterBehaviour<AppleCut>("AppleCut");
  engine::AnimatorData::RegisterBehaviour<AppleDragging>("AppleDragging");
  engine::AnimatorData::RegisterBehaviour<SpoonRotate>("SpoonRotate");
  engine::SceneManager::RegisterScene("ApplePie", -1, BuildApplePieScene);
}
}  // namespace game
