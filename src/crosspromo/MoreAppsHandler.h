#pragma once
// The more-apps catalogue: icons with store links fetched from the file host with a version
// file, cached as 256 x 256 PNGs under the storage root ("MoreApps/"), and offered to the
// more-apps screens as a list once it is complete.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/SingletonBehaviour.h"
#include "crosspromo/RemoteCatalogueCache.h"
#include "engine/core/core.h"

namespace game::ZizuVazUdivaz::Modules::MoreApps {

struct MoreAppData {
  struct MoreApp {
    std::string imageLink, storeLink;
    void JsonFields(auto& f) { f("imageLink", imageLink)("storeLink", storeLink); }
  };
  std::vector<MoreApp> moreApps;
  void JsonFields(auto& f) { f("moreApps", moreApps); }
};

// An entry handed to the screens.
struct MoreApp {
  std::string spriteName, storeLink, appleAppId, campaignParameter, appName;
  MoreApp() = default;
  MoreApp(std::string sprite, std::string link) : spriteName(std::move(sprite)), storeLink(std::move(link)) {}
};

class MoreAppsHandler : public Orbly::GameUtils::SingletonBehaviour<MoreAppsHandler> {
 public:
  static constexpr const char* LOCAL_PATH = "MoreApps/";
  static constexpr const char* MORE_APP_VERSION_PREF = "MoreAppsVersion";
  static constexpr int DIMENSION = 256;

  // The file host (scene data; the app's settings when empty).
  CrossPromo::RemoteCatalogue remote{"", "versionInfo/FWmini-darazerizods_Android.txt",
                                     "Json/FWmini-darazerizods_Android.json", "MoreApps"};

  bool CanShowMoreApps = false;

  const std::optional<std::vector<MoreApp>>& GetMoreApps() const { return _moreApps; }
  static std::shared_ptr<engine::Sprite> LoadSprite(const std::string& spriteName);
  static std::string GetFileName(std::string_view link) { return CrossPromo::FileName(link); }
  static std::string GetCurrentVersion();
  // True from start until the version check (and any download) has ended for this run.
  bool checking() const { return _checking; }
  bool TryParseMoreAppsJson(const std::string& jsonData, MoreAppData& out);
  bool CheckLocalFiles();
  void GenerateMoreApps();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine CheckRoutine();
  engine::Routine VersionCheck();
  engine::Routine Download();

  std::optional<std::vector<MoreApp>> _moreApps;
  std::string _latestVersion, _jsonLocalPath;
  bool _checking = true;
};

}  // namespace game::ZizuVazUdivaz::Modules::MoreApps
