/*
 * Holds the catalogue in one static state: the owned records, the raw pointers handed out to
 * callers, the chosen game and the remote list. LoadAllGameData fills it from disk, starts the
 * coroutine that parses the remote list, and then enables the records, each of which waits in
 * GetDataDictionaryConfigByName until that list is settled. A generation number ties the waiting
 * coroutines to the load that started them. LoadGame records the choice before switching scenes,
 * since the next scene reads it from here.
 */
#include "shell/scenes/GameDataManager.h"

#include <algorithm>
#include <filesystem>

#include "services/core/Log.h"
#include "shell/navigation/ScenesSwitcher.h"
#include "services/analytics/AnalyticsHandler.h"
#include "services/remote_config/RemoteConfigValues.h"
#include "engine/core/files.h"
#include "engine/render/art.h"

namespace game::DarazerIzod::Scripts::GameDataManager {

namespace {
struct CatalogueState {
  std::vector<std::unique_ptr<GameData>> owned;
  // These point into owned and are valid only until the next LoadAllGameData.
  std::vector<GameData*> all;
  GameData* selected = nullptr;
  std::vector<GameDataConfig> configs;
  // The remote list has been read (or found unreadable) in this run.
  bool configsSettled = false;
  // Goes up by one with every load; a coroutine that finds a different number after a wait belongs
  // to an earlier load and must leave the state alone.
  int generation = 0;
};
CatalogueState& S() {
  static CatalogueState s;
  return s;
}

// The icon by its art key; a missing one shows the placeholder.
std::shared_ptr<engine::Sprite> IconFor(const GameData& g) {
  if (!g.IconKey.empty() && engine::Art::Has(g.IconKey)) return engine::Art::GetPixels(g.IconKey, {256, 256});
  engine::log::Warning("Game '" + g.Name + "': no icon '" + g.IconKey + "'; it shows the placeholder");
  return engine::Sprites::Placeholder(g.Name, 256, 256);
}

engine::Task<> SetupRemoteConfigs(int generation) {
  co_await engine::WaitUntil([] { return RemoteConfigValues::FetchComplete(); });
  // A reload during the wait has started its own coroutine, so this one must not write into the
  // new state.
  if (S().generation != generation) co_return;
  std::string value = RemoteConfigValues::GetString("game_data_configs");
  try {
    S().configs = engine::json::FromJson<GameDataConfigsWrapper>(value).GameDataConfigs;
  } catch (const engine::json::ParseError& e) {
    engine::log::Warning(std::string("game_data_configs is not a list of games (") + e.what() +
                         "); the packaged titles stay");
  }
  // Set after a parse failure too; otherwise the lookups waiting on it would not resume until the
  // next load. The list is then empty, and a lookup in a filled catalogue returns nothing.
  S().configsSettled = true;
  if (S().configs.size() < S().all.size())
    Log::ToConsole(engine::Format("{0} Does not match  {1} !!!!", S().configs.size(), S().all.size()));
}
}  // namespace

std::vector<GameData*>& AllData() { return S().all; }
GameData* SelectedGame() { return S().selected; }
void set_SelectedGame(GameData* game) { S().selected = game; }
std::vector<GameDataConfig>& GameDataConfigList() { return S().configs; }

void LoadAllGameData() {
  Log::ToConsole("Loading All Game Data");
  int generation = S().generation + 1;
  // This frees every record of the previous load and clears the selected game, so pointers taken
  // from AllData or SelectedGame before the call dangle. The generation is carried over by hand,
  // because the fresh state would restart it at 0 and make old coroutines look current.
  S() = CatalogueState{};
  S().generation = generation;

  namespace fs = std::filesystem;
  fs::path folder = fs::path(engine::Application::assetsPath()) / "Resources" / "GameData";
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  // Directory iteration has no fixed order; sorting the paths keeps the catalogue order the same
  // on each run.
  std::sort(files.begin(), files.end());
  for (auto& file : files) {
    auto text = engine::files::ReadText(file.string());
    try {
      if (!text) throw engine::json::ParseError("it cannot be read");
      auto record = GameData::FromJson(*text);
      record->Icon = IconFor(*record);
      // The raw pointer is taken before the move empties record; the object itself stays at the
      // same heap address, also when the vectors grow.
      S().all.push_back(record.get());
      S().owned.push_back(std::move(record));
    } catch (const engine::json::ParseError& e) {
      engine::log::Error("Game record " + file.filename().string() + " is skipped: " + e.what());
    }
  }
  Log::ToConsole(engine::Format("Total Games Count : {0}", S().all.size()));
  SetupRemoteConfigs(generation);
  // The records are enabled only after the loop above has filled the list, because a lookup
  // compares the remote list's size with the full catalogue.
  for (GameData* g : S().all) g->OnEnable();
}

engine::Task<std::optional<std::pair<GameDataConfig, int>>> GetDataDictionaryConfigByName(std::string name) {
  int generation = S().generation;
  co_await engine::WaitUntil([generation] { return S().generation != generation || S().configsSettled; });
  // A list shorter than the catalogue changes no record.
  if (S().generation != generation || S().configs.size() < S().all.size()) co_return std::nullopt;
  auto& list = S().configs;
  // The first entry with the name wins if it appears twice. Its zero-based index is returned with
  // it, so a match in the third entry gives 2, which the record stores as PositionIndex.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Name == name) co_return std::make_pair(list[i], static_cast<int>(i));
  engine::log::Warning("game_data_configs has no entry named '" + name + "'; its packaged title stays");
  co_return std::nullopt;
}

void LoadGame(GameData* gameData, bool showInterstitialAds) {
  if (!gameData) {
    engine::log::Error("LoadGame: no game was given");
    return;
  }
  set_SelectedGame(gameData);
  AnalyticsHandler::LogEvent("sub_category_selected",
                             {engine::sdk::Parameter("sub_category_name", AnalyticsHandler::RemoveTemplateAndCloneText(gameData->Name))});
  // A 2D game goes to the shared GameScene, whose manager then loads the scene called Name into
  // it; a 3D game is switched to directly.
  std::string scene = gameData->Is3dGame ? gameData->Name : "GameScene";
  ScenesSwitcher::Instance()->SwitchScene(scene, engine::LoadSceneMode::Single, showInterstitialAds);
}

}  // namespace game::DarazerIzod::Scripts::GameDataManager
