#pragma once
// The app's own settings: outside addresses and the like. They come from
// <persistentDataPath>/app_settings.json, a JSON object whose keys are the field names below;
// a missing file means the packaged defaults, in which every outside address is empty (offline:
// nothing is tried); a malformed file gets a log line and the defaults.
#include <string>

namespace game {

struct AppSettings {
  // Probed with HEAD every 30 s to tell whether the device is online.
  std::string connectivityProbeUrl;

  void JsonFields(auto& f) { f("connectivityProbeUrl", connectivityProbeUrl); }

  // The settings of this run (read on first use in each engine run).
  static const AppSettings& Current();
  static std::string FilePath();
};

}  // namespace game
