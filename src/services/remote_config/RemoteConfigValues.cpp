/*
 * Serves remote strings by key and runs the fetch that refreshes them. InitializeRemoteConfig
 * hands over the defaults, its callback starts the fetch, a successful fetch is activated, and
 * CopyValues then writes each value to both the preferences and an in-memory table. GetString
 * looks at that table only after the completion flag is set. The default table doubles as the list
 * of known keys: both the copying and the lookup go by it.
 */
#include "services/remote_config/RemoteConfigValues.h"

#include "services/core/Log.h"
#include "services/core/MainThreadCallback.h"
#include "engine/core/core.h"
#include "engine/sdk/sdk.h"

namespace game {

namespace RemoteConfigValues {
namespace {
std::map<std::string, engine::sdk::ConfigValue> g_actual;
bool g_fetchComplete = false;
// Clears both at program load, so values fetched in one engine run do not carry over into the
// next.
const bool g_reset = engine::RegisterProgramLoad([] {
  g_actual.clear();
  g_fetchComplete = false;
});
}  // namespace

// A new key needs a row here: without one GetString refuses it and CopyValues skips it. The static
// is built once and is const, so pointers to its entries stay valid.
const std::vector<std::pair<std::string, std::string>>& DefaultValues() {
  static const std::vector<std::pair<std::string, std::string>> defaults = {
      {"config_test_string", "test_value"},
      {"Country", "global"},
      {"selection_scene_buttons_style", "new_minimal"},
      {"selection_screen_state", "new_selection_screen"},
      {"game_data_configs", "-"},
      {"homescene_more_app", "-"},
      {"intro_video_type", "old_intro_video"},
      {"first_open_screen", "home_screen"},
      {"intro_video_state", "active_intro_video"},
  };
  return defaults;
}

std::map<std::string, std::string> GetDefaults() {
  std::map<std::string, std::string> m;
  for (auto& [k, v] : DefaultValues()) m[k] = v;
  return m;
}

std::map<std::string, engine::sdk::ConfigValue>& ActualValues() { return g_actual; }
bool FetchComplete() {
  (void)g_reset;
  return g_fetchComplete;
}
void set_FetchComplete(bool complete) { g_fetchComplete = complete; }

// For "Country" before a fetch completes, a saved preference wins; with none saved the result is
// "global".
std::string GetString(std::string_view key) {
  const std::string* def = nullptr;
  for (auto& [k, v] : DefaultValues())
    if (k == key) def = &v;
  if (!def) {
    engine::log::Warning("RemoteConfigValues: '" + std::string(key) + "' is not a remote configuration key");
    return "";
  }
  std::string k(key);
  if (g_fetchComplete) {
    auto it = g_actual.find(k);
    if (it != g_actual.end()) return it->second.StringValue();
  }
  if (engine::PlayerPrefs::HasKey(k)) return engine::PlayerPrefs::GetString(k, *def);
  return *def;
}

void AddActualValue(const std::string& key, const engine::sdk::ConfigValue& value) { g_actual[key] = value; }
}  // namespace RemoteConfigValues

namespace FirebaseRemoteConfigHandler {

namespace {
void CopyValues() {
  auto info = engine::sdk::RemoteConfig().Info();
  Log::ToConsole(engine::Format("Remote data loaded and ready (last fetch time {0}).",
                                engine::sdk::FormatLocalTime(info.fetchTime)));
  for (auto& [key, def] : RemoteConfigValues::DefaultValues()) {
    engine::sdk::ConfigValue v = FetchValue(key);
    // Saving each value lets the next run answer from the preferences before its own fetch is
    // done.
    engine::PlayerPrefs::SetString(key, v.StringValue());
    RemoteConfigValues::AddActualValue(key, v);
  }
  // Only now: a reader never sees a half-filled table.
  RemoteConfigValues::set_FetchComplete(true);
}
}  // namespace

void InitializeRemoteConfig() {
  engine::sdk::RemoteConfig().SetDefaults(RemoteConfigValues::GetDefaults(), OnMainThread<>([] {
    Log::ToConsole("Fetching data...");
    // FetchComplete here is this namespace's handler, not the flag reader in RemoteConfigValues.
    FetchDataAsync(FetchComplete);
  }));
}

void FetchDataAsync(std::function<void(engine::sdk::TaskStatus)> done) {
  engine::sdk::RemoteConfig().Fetch(0, OnMainThread<engine::sdk::TaskStatus>(std::move(done)));
}

// The task status only chooses a log line; what happens next depends on lastFetchStatus in the
// SDK's info. Only Success leads on to CopyValues, so after other outcomes in a first fetch
// GetString keeps answering from the preferences or the defaults.
void FetchComplete(engine::sdk::TaskStatus fetchTask) {
  using engine::sdk::TaskStatus;
  switch (fetchTask) {
    case TaskStatus::Canceled: Log::ToConsole("Fetch canceled."); break;
    case TaskStatus::Faulted: Log::ToConsole("Fetch encountered an error."); break;
    case TaskStatus::Completed: Log::ToConsole("Fetch completed successfully!"); break;
  }
  auto info = engine::sdk::RemoteConfig().Info();
  using engine::sdk::FetchFailureReason;
  using engine::sdk::LastFetchStatus;
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Success:
      // Copying waits for the activation callback and runs whatever its bool says.
      engine::sdk::RemoteConfig().Activate(OnMainThread<bool>([](bool) { CopyValues(); }));
      break;
    case LastFetchStatus::Failure:
      switch (info.lastFetchFailureReason) {
        case FetchFailureReason::NotFailed: Log::ToConsole("Fetch hasn't failed yet"); break;
        case FetchFailureReason::Throttled:
          Log::ToConsole("Fetch throttled until " + engine::sdk::FormatLocalTime(info.throttledEndTime));
          break;
        case FetchFailureReason::Error: Log::ToConsole("Fetch failed for unknown reason"); break;
        default: Log::ToConsole("Unknown error"); break;
      }
      break;
    case LastFetchStatus::Pending: Log::ToConsole("Latest Fetch call still pending."); break;
    default: Log::ToConsole("Unknown Fetch Status"); break;
  }
}

engine::sdk::ConfigValue FetchValue(const std::string& key) { return engine::sdk::RemoteConfig().GetValue(key); }

}  // namespace FirebaseRemoteConfigHandler
}  // namespace game
