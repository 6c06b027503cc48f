/*
 * Start raises the saved open counter and reports the launch. Pause, resume and quit first update
 * the saved play-time figures and then send an event that reads them back, so that order matters.
 * The sessions are reported as named time ranges, and duplicate instances of the singleton stay
 * out of all of it.
 */
#include "services/analytics/AppUsageDataHandler.h"

#include "services/core/AppConstants.h"
#include "services/analytics/AnalyticsHandler.h"
#include "engine/sdk/sdk.h"

namespace game {

namespace PlayerPrefs = engine::PlayerPrefs;
using engine::sdk::Parameter;

// The cast drops the fraction, so 59.9 seconds counts as 59 and still falls into "0-60 seconds".
int AppUsageDataHandler::SessionDuration() { return static_cast<int>(engine::Time::time()); }

// Each limit belongs to the next group: 899 gives "5-15 minutes" and 900 gives "15-25 minutes".
// These ranges differ from those of AnalyticsHandler::GetTimeGroups.
std::string AppUsageDataHandler::SessionGroupOf(int t) {
  if (t < 60) return "0-60 seconds";
  if (t < 300) return "1-5 minutes";
  if (t < 900) return "5-15 minutes";
  if (t < 1500) return "15-25 minutes";
  if (t < 2100) return "25-35 minutes";
  if (t < 2700) return "35-45 minutes";
  if (t < 3600) return "45-60 minutes";
  return "60+ minutes";
}

std::string AppUsageDataHandler::SessionGroup() { return SessionGroupOf(SessionDuration()); }

void AppUsageDataHandler::Start() {
  // A second instance would count the same launch twice.
  if (IsDuplicate()) return;
  int counter = PlayerPrefs::GetInt("AppOpenCounter", 0);
  // A missing or zero counter marks the first launch, which sends "first_app_open" in place of
  // "app_open". Later, a saved 4 becomes 5 and the event carries 5.
  if (counter == 0) {
    PlayerPrefs::SetInt("AppOpenCounter", 1);
    auto info = engine::sdk::Device().Info();
    AnalyticsHandler::LogEvent("first_app_open", {Parameter("app_installer_name", info.installerName),
                                                  Parameter("app_installer_name", info.installerName),
                                                  Parameter("install_mode", info.installMode)});
  } else {
    PlayerPrefs::SetInt("AppOpenCounter", counter + 1);
    AnalyticsHandler::LogEvent("app_open", {Parameter("app_name", engine::Application::productName()),
                                            Parameter("app_version", AppConstants::AppVersion),
                                            Parameter("app_open_counter", counter + 1)});
  }
}

void AppUsageDataHandler::UpdateUsageFigures() {
  float t = static_cast<float>(SessionDuration());
  // At least 1 once the app has started; guarded for a pause that comes before Start.
  int n = std::max(1, PlayerPrefs::GetInt("AppOpenCounter", 0));
  PlayerPrefs::SetFloat("AveragePlayTimeInSeconds", (PlayerPrefs::GetFloat("AveragePlayTimeInSeconds", 0) + t) / n);
  // The record only rises: with 300 saved, a session of 250 leaves it and one of 420 replaces it.
  if (PlayerPrefs::GetFloat("HighestPlayTimeInSeconds", 0) < t) PlayerPrefs::SetFloat("HighestPlayTimeInSeconds", t);
}

// Everything but the time group and app data comes from saved preferences. Each call also sends
// "game_length" with the same kind of time group.
void AppUsageDataHandler::SendSessionEvent(const char* name) {
  AnalyticsHandler::LogEvent(
      name, {Parameter("app_name", engine::Application::productName()),
             Parameter("app_version", AppConstants::AppVersion),
             Parameter("app_open_counter", PlayerPrefs::GetInt("AppOpenCounter", 0)),
             Parameter("session_time_group", SessionGroup()),
             Parameter("average_play_duration", static_cast<double>(PlayerPrefs::GetFloat("AveragePlayTimeInSeconds", 0))),
             Parameter("highest_play_duration", static_cast<double>(PlayerPrefs::GetFloat("HighestPlayTimeInSeconds", 0)))});
  AnalyticsHandler::LogEvent("game_length", {Parameter("length", SessionGroup())});
}

void AppUsageDataHandler::OnApplicationPause(bool paused) {
  if (IsDuplicate()) return;
  UpdateUsageFigures();
  SendSessionEvent(paused ? "app_paused" : "app_resumed");
}

void AppUsageDataHandler::OnApplicationQuit() {
  if (IsDuplicate()) return;
  UpdateUsageFigures();
  SendSessionEvent("app_quit");
}

}  // namespace game
