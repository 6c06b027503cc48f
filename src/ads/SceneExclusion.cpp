/*
 * Decides whether the active scene is on a list of build indexes and logs the verdict. The index
 * must first have a name in the fixed table: a scene outside it is allowed even if its index is
 * listed. With no active scene the answer is false and nothing is logged.
 */
#include "ads/SceneExclusion.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/core.h"
#include "engine/core/strings.h"

namespace game {

namespace {
// The position is the build index, so "GameScene" is 4. A change in the build order of these
// scenes must be repeated here.
constexpr std::array<const char*, 6> kSceneEnumNames = {"SplashScene",    "MoreAppsScene", "HomeScene",
                                                        "SelectionScene", "GameScene",     "PageScene"};
}  // namespace

std::string_view SceneEnumName(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(kSceneEnumNames.size())) return {};
  return kSceneEnumNames[static_cast<size_t>(buildIndex)];
}

bool ActiveSceneExcluded(const std::vector<int>& excluded, std::string_view excludedMark) {
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  if (!active) return false;
  int index = active->buildIndex();
  const std::string& name = active->name();
  std::string_view enumName = SceneEnumName(index);
  if (enumName.empty()) {
    engine::log::Info(engine::Format(
        ":warning: Scene '{0}' (index {1}) not found in Scenes enum — skipping exclusion check.", name, index));
    return false;
  }
  if (std::find(excluded.begin(), excluded.end(), index) != excluded.end()) {
    engine::log::Info(engine::Format("{0}: Scene excluded: '{1}' (Enum: {2})", std::string(excludedMark), name,
                                     std::string(enumName)));
    return true;
  }
  engine::log::Info(engine::Format(":white_check_mark: Scene allowed: '{0}' (Enum: {1})", name, std::string(enumName)));
  return false;
}

}  // namespace game
