/*
 * Turns one packaged JSON record into a GameData, and later lays the remote title, new tag and
 * list position over it. FromJson parses into a plain Record first, so the name and the category
 * number are checked before the object is filled. OnEnable starts a coroutine that waits for the
 * remote fetch and then asks GameDataManager for the entry with the record's name.
 */
#include "shell/scenes/GameData.h"

#include "shell/scenes/GameDataManager.h"
#include "services/remote_config/RemoteConfigValues.h"

namespace game::DarazerIzod::Scripts {

namespace {
struct Record {
  int GameType = 0;
  std::string Name, Icon, VideoClipName, Title;
  bool Is3dGame = false, UseVideoClip = false, IsNew = false, ComingSoon = false;
  void JsonFields(auto& f) {
    f("GameType", GameType)("Name", Name)("Is3dGame", Is3dGame)("Icon", Icon)("UseVideoClip", UseVideoClip)(
        "VideoClipName", VideoClipName)("Title", Title)("IsNew", IsNew)("ComingSoon", ComingSoon);
  }
};

// The remote title and new tag of one record, once this run's fetch and the remote list are in.
engine::Task<> ApplyRemoteOverride(engine::Ref<GameData> record) {
  co_await engine::WaitUntil([] { return RemoteConfigValues::FetchComplete(); });
  // With the value "-" the packaged title and new tag stay as they are.
  if (RemoteConfigValues::GetString("game_data_configs") == "-") co_return;
  if (!record) co_return;
  auto entry = co_await GameDataManager::GetDataDictionaryConfigByName(record->Name);
  // The record can be destroyed during either wait, for instance by a catalogue reload, so the Ref
  // is tested again after each one.
  if (!record || !entry) co_return;
  record->Title = entry->first.Title;
  record->IsNew = entry->first.IsNew;
  record->PositionIndex = entry->second;
}
}  // namespace

std::unique_ptr<GameData> GameData::FromJson(std::string_view text) {
  Record r = engine::json::FromJson<Record>(text);
  // The name is required because it is both the key of the remote lookup and the scene to load.
  if (r.Name.empty()) throw engine::json::ParseError("the record has no Name");
  auto g = std::make_unique<GameData>();
  if (r.GameType < 0 || r.GameType >= CookingEnums::GameTypeCount) {
    engine::log::Warning(engine::Format("Game '{0}': unknown GameType {1}; listed under Recipe", r.Name, r.GameType));
    r.GameType = 0;
  }
  g->GameType = static_cast<CookingEnums::GameType>(r.GameType);
  g->Name = r.Name;
  g->Is3dGame = r.Is3dGame;
  g->IconKey = r.Icon;
  g->UseVideoClip = r.UseVideoClip;
  g->VideoClipName = r.VideoClipName;
  g->Title = r.Title.empty() ? r.Name : r.Title;
  g->IsNew = r.IsNew;
  g->ComingSoon = r.ComingSoon;
  g->set_name(r.Name);
  return g;
}

void GameData::OnEnable() { ApplyRemoteOverride(engine::Ref<GameData>(this)); }

}  // namespace game::DarazerIzod::Scripts
