#pragma once
// The app's own settings: outside addresses and the like. They come from
// <persistentDataPath>/app_settings.json, a JSON object whose keys are the field names below;
// a missing file means the packaged defaults, in which every outside address is empty (offline:
// nothing is tried); a malformed file gets a log line and the defaults.
#include <string>
#include <vector>

namespace game {

struct AppSettings {
  // Probed with HEAD every 30 s to tell whether the device is online.
  std::string connectivityProbeUrl;
  // The store's app-details page ("<base>/store/apps/details?id=<package>") and the maker's web
  // site ("<base>/privacypolicy.php", "<base>/terms_of_service.php"); empty: nothing opens.
  std::string storeBaseUrl;
  std::string websiteBaseUrl;
  // Where the feedback mail goes.
  std::string supportMail;
  // The maker's file host, which serves the cross-promotion catalogues and their icons
  // ("<host>/Json/...", "<host>/versionInfo/..."); empty: only what is cached is shown.
  std::string fileHostUrl;
  // A safe area to use instead of the whole window, [x, y, width, height] in pixels from the
  // lower left: lets a desktop run try a notch. Empty: the whole window.
  std::vector<float> safeArea;

  void JsonFields(auto& f) {
    f("connectivityProbeUrl", connectivityProbeUrl)("storeBaseUrl", storeBaseUrl)("websiteBaseUrl", websiteBaseUrl)(
        "supportMail", supportMail)("fileHostUrl", fileHostUrl)("safeArea", safeArea);
  }

  // The settings of this run (read on first use in each engine run).
  static const AppSettings& Current();
  static std::string FilePath();
};

}  // namespace game
