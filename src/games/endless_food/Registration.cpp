/*
 * Ties four scene names to the functions that build them, so a scene can be asked for by name. The
 * builders are declared by hand here and must keep the same signature as their definitions.
 */
#include "engine/core/scene.h"

namespace game {
namespace EndlessFood {
void BuildTapToFeedScene(engine::Scene&);
void BuildSizeSortingScene(engine::Scene&);
void BuildMergingScene(engine::Scene&);
void BuildTapAndPopScene(engine::Scene&);
}
void RegisterEndlessFood() {
  engine::SceneManager::RegisterScene("TapToFeed", -1, EndlessFood::BuildTapToFeedScene);
  engine::SceneManager::RegisterScene("SizeSorting", -1, EndlessFood::BuildSizeSortingScene);
  engine::SceneManager::RegisterScene("MergingGame", -1, EndlessFood::BuildMergingScene);
  engine::SceneManager::RegisterScene("TapAndPop", -1, EndlessFood::BuildTapAndPopScene);
}
}  // namespace game
