/*
 * Makes the "ApplePie" scene loadable by name and ties the names "AppleCut", "AppleDragging" and
 * "SpoonRotate" to their behaviour classes, so that animator data naming one of them can be
 * resolved.
 */
#include "DarazerIzod/_Games/BlueberryPie/ApplePie/ApplePieGameManager.h"
#include "DarazerIzod/_Games/BlueberryPie/ApplePie/ApplePieScene.h"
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
