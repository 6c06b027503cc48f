/*
 * Starts what the command line names: a game through a search of the catalogue's records, a scene
 * through the scene manager's registry.
 */
#include "apps/cooking/game_start.h"

#include "shell/scenes/GameDataManager.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace cooking {

bool StartGame(const std::string& name) {
  namespace GDM = game::DarazerIzod::Scripts::GameDataManager;
  for (auto* record : GDM::AllData()) {
    // The first record that matches ends the search, so a later duplicate is not reached.
    if (record->Name == name) {
      GDM::LoadGame(record, false);
      return true;
    }
  }
  engine::log::Error("--game " + name + ": the catalogue has no game of that name");
  return false;
}

bool StartScene(const std::string& name) {
  if (!engine::SceneManager::IsRegistered(name)) {
    engine::log::Error("--scene " + name + ": no scene of that name is registered");
    return false;
  }
  return engine::SceneManager::LoadScene(name);
}

}  // namespace cooking
