#pragma once
// Whether the active scene is one of a list of the shell's scenes (by build index, as
// CookingEnums.Scenes numbers them), with the log line that says so.
#include <string_view>
#include <vector>

namespace game {

// The CookingEnums.Scenes name of a build index, empty when it names none.
std::string_view SceneEnumName(int buildIndex);
// True when the active scene's build index is in `excluded`. `excludedMark` starts the line
// logged for an excluded scene.
bool ActiveSceneExcluded(const std::vector<int>& excluded, std::string_view excludedMark);

}  // namespace game
