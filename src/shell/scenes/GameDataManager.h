#pragma once
// The game catalogue: every record loaded at start, the remote titles and new tags, the game
// being played, and the one door into a game.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/scenes/GameData.h"

namespace game::DarazerIzod::Scripts {

namespace GameDataManager {
// The remote title and new flag of one game, by its name.
struct GameDataConfig {
  std::string Name;
  std::string Title;
  bool IsNew = false;
  void JsonFields(auto& f) { f("Name", Name)("Title", Title)("IsNew", IsNew); }
};
// The remote list of game configs, as the configuration value holds it.
struct GameDataConfigsWrapper {
  std::vector<GameDataConfig> GameDataConfigs;
  void JsonFields(auto& f) { f("GameDataConfigs", GameDataConfigs); }
};

// The records, owned here for the run.
std::vector<GameData*>& AllData();
GameData* SelectedGame();
void set_SelectedGame(GameData* game);
std::vector<GameDataConfig>& GameDataConfigList();

// Loads every record of "<assets>/Resources/GameData" (files in name order; a broken one is
// logged and skipped), then waits for the remote list. Runs at the start of every engine run,
// before the first scene (and again when called).
void LoadAllGameData();

// Remembers the game, reports "sub_category_selected" and switches to "GameScene" (a 3D game:
// to its own scene).
void LoadGame(GameData* gameData, bool showInterstitialAds);

// The remote entry named `name` and its index in the remote list, once the list covers the
// catalogue; none when the list stays short or has no such entry.
engine::Task<std::optional<std::pair<GameDataConfig, int>>> GetDataDictionaryConfigByName(std::string name);
}  // namespace GameDataManager

}  // namespace game::DarazerIzod::Scripts
