#pragma once
// The remote string switches: this run's fetched value once the fetch has completed, else the
// copy an earlier fetch saved in preferences, else the built-in default.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/sdk/remote_config.h"

namespace game {

namespace RemoteConfigValues {
// The built-in defaults in table order.
const std::vector<std::pair<std::string, std::string>>& DefaultValues();
// The defaults as the SDK takes them.
std::map<std::string, std::string> GetDefaults();
// This run's fetched values, filled by the copy step.
std::map<std::string, engine::sdk::ConfigValue>& ActualValues();
bool FetchComplete();
void set_FetchComplete(bool complete);

// A key outside the table gives "" and a log line.
std::string GetString(std::string_view key);
void AddActualValue(const std::string& key, const engine::sdk::ConfigValue& value);
}  // namespace RemoteConfigValues

// Runs the fetch chain: defaults, fetch, activate, copy into ActualValues and the saved prefs.
namespace FirebaseRemoteConfigHandler {
void InitializeRemoteConfig();
void FetchDataAsync(std::function<void(engine::sdk::TaskStatus)> done);
void FetchComplete(engine::sdk::TaskStatus fetchTask);
engine::sdk::ConfigValue FetchValue(const std::string& key);
}  // namespace FirebaseRemoteConfigHandler

}  // namespace game
