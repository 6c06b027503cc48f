/*
 * Keeps a local copy of a remote catalogue with its icons and offers the list to the screens.
 * Start runs the version check, which either uses the cache or goes on to Download. Download saves
 * the icons first, then the JSON, then the version, so a version is recorded only after its files
 * have passed CheckLocalFiles. The coroutines call GenerateMoreApps only after that same check,
 * and it reads the JSON from storage again. Awake has to run before Start because it sets the JSON
 * path both depend on.
 */
#include "crosspromo/MoreAppsHandler.h"

#include "common/extensions/StorageManager.h"
#include "engine/core/prefs.h"
#include "services/core/AppSettings.h"

namespace game::ZizuVazUdivaz::Modules::MoreApps {

namespace Storage = Library::Extensions::StorageManager;
using CrossPromo::UsableFileName;

// Returns null for an unusable name before it is joined to the cache folder; CreateMoreAppIcons
// then makes that tile's image transparent.
std::shared_ptr<engine::Sprite> MoreAppsHandler::LoadSprite(const std::string& spriteName) {
  if (!UsableFileName(spriteName)) return nullptr;
  return CrossPromo::LoadIconSprite(LOCAL_PATH + spriteName);
}

std::string MoreAppsHandler::GetCurrentVersion() { return engine::PlayerPrefs::GetString(MORE_APP_VERSION_PREF, ""); }

// Leaves `out` untouched on failure. A well-formed catalogue with no entries also counts as a
// failure.
bool MoreAppsHandler::TryParseMoreAppsJson(const std::string& jsonData, MoreAppData& out) {
  auto parsed = CrossPromo::ParseCatalogue<MoreAppData>(jsonData, "Exception caught: ");
  if (!parsed) return false;
  engine::log::Info("More apps: " + std::to_string(parsed->moreApps.size()));
  if (parsed->moreApps.empty()) return false;
  out = std::move(*parsed);
  return true;
}

// One missing icon makes the whole cache count as incomplete. Only the presence of the icons is
// tested, not their contents. A storage exception becomes false, so the coroutines go on as if
// nothing were cached.
bool MoreAppsHandler::CheckLocalFiles() {
  try {
    if (!Storage::IsFileExist(_jsonLocalPath)) return false;
    MoreAppData data;
    if (!TryParseMoreAppsJson(Storage::ReadNow(_jsonLocalPath, ""), data)) return false;
    for (const auto& app : data.moreApps) {
      std::string name = GetFileName(app.imageLink);
      if (!UsableFileName(name) || !Storage::IsFileExist(LOCAL_PATH + name)) return false;
    }
    return true;
  } catch (const std::exception& e) {
    engine::log::Info(std::string("Exception caught: ") + e.what());
    return false;
  }
}

void MoreAppsHandler::GenerateMoreApps() {
  // Starts from a fresh list, so a second call does not duplicate entries. If parsing then fails,
  // the list exists but is empty, and CanShowMoreApps is what tells the screens not to use it.
  _moreApps.emplace();
  MoreAppData data;
  if (!TryParseMoreAppsJson(Storage::ReadNow(_jsonLocalPath, ""), data)) {
    CanShowMoreApps = false;
    return;
  }
  for (const auto& app : data.moreApps) _moreApps->emplace_back(GetFileName(app.imageLink), app.storeLink);
  CanShowMoreApps = true;
}

void MoreAppsHandler::Awake() {
  SingletonBehaviour::Awake();
  if (remote.host.empty()) remote.host = AppSettings::Current().fileHostUrl;
  _jsonLocalPath = remote.JsonLocalPath();
}

void MoreAppsHandler::Start() {
  StartCoroutine(CheckRoutine());
}

engine::Routine MoreAppsHandler::CheckRoutine() {
  // VersionCheck awaits Download, so the flag is cleared in one place after whichever exit either
  // of them took.
  co_await VersionCheck();
  _checking = false;
}

engine::Routine MoreAppsHandler::VersionCheck() {
  auto req = remote.Get(remote.VersionUrl(), this);
  if (req) co_await req->Send();
  if (!req || req->result() != engine::WebRequestResult::Success) {
    if (!req) engine::log::Info("MoreApps: no file host is set; showing what is cached");
    engine::log::Info("Version check failed");
    if (CheckLocalFiles()) GenerateMoreApps();
    co_return;
  }
  _latestVersion = req->text();
  engine::log::Info("Latest version: " + _latestVersion);
  // A matching version alone is not enough: if the JSON or an icon has gone, control falls through
  // to a full download.
  if (_latestVersion == GetCurrentVersion()) {
    if (CheckLocalFiles()) {
      GenerateMoreApps();
      co_return;
    }
    // Files lying loose in the storage root are not this catalogue's: they stay.
  }
  co_await Download();
}

engine::Routine MoreAppsHandler::Download() {
  engine::log::Info("Downloading more apps");
  auto req = remote.Get(remote.CatalogueUrl(), this);
  co_await req->Send();
  if (req->result() != engine::WebRequestResult::Success) {
    engine::log::Info("Failed to get json");
    CanShowMoreApps = false;
    // What an earlier launch cached completely is still shown.
    if (CheckLocalFiles()) GenerateMoreApps();
    co_return;
  }
  const std::string json = req->text();
  MoreAppData data;
  if (!TryParseMoreAppsJson(json, data)) {
    // Unlike a failed request, which falls back on the cache, a reply that is unreadable or empty
    // deletes the cached folder and shows nothing.
    CanShowMoreApps = false;
    try {
      Storage::DeleteDirectory(LOCAL_PATH);
    } catch (const std::exception& e) {
      engine::log::Error(std::string("MoreApps: ") + e.what());
    }
    co_return;
  }
  bool complete = true;
  for (const auto& app : data.moreApps) {
    auto icon = remote.GetIcon(app.imageLink, this);
    if (icon) co_await icon->Send();
    std::string why;
    // The tests run left to right, so SaveIcon is reached only with a successful download, and
    // `why` stays empty when the download itself failed. The loop goes on after a failure, so one
    // run logs every icon that did not work.
    if (!icon || icon->result() != engine::WebRequestResult::Success ||
        !CrossPromo::SaveIcon(icon->data(), DIMENSION, DIMENSION, LOCAL_PATH + GetFileName(app.imageLink), &why)) {
      engine::log::Error(app.imageLink + "Does Not work" + (why.empty() ? "" : " (" + why + ")"));
      complete = false;
    }
  }
  // The new catalogue replaces the saved one only once all its icons are cached: until then what
  // an earlier launch cached completely is still shown, and the next launch downloads again.
  if (!complete) {
    if (CheckLocalFiles()) GenerateMoreApps();
    co_return;
  }
  try {
    Storage::Write(_jsonLocalPath, json);
  } catch (const std::exception& e) {
    engine::log::Error(std::string("MoreApps: cannot keep the catalogue: ") + e.what());
    co_return;
  }
  // Reads back what was just written; if that fails, the earlier version number stays recorded and
  // no new list is generated.
  if (!CheckLocalFiles()) co_return;
  engine::PlayerPrefs::SetString(MORE_APP_VERSION_PREF, _latestVersion);
  engine::PlayerPrefs::Save();
  GenerateMoreApps();
}

}  // namespace game::ZizuVazUdivaz::Modules::MoreApps
