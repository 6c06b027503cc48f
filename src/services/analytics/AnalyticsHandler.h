#pragma once
// The one analytics sink: adds "user_type" and holds events back until the analytics module
// has succeeded.
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/analytics.h"

namespace game {

namespace AnalyticsHandler {
struct AnalyticsEvent {
  std::string EventName;
  std::vector<engine::sdk::Parameter> Parameters;
};
// Events waiting for the SDK, oldest first.
std::vector<AnalyticsEvent>& EventQueue();
// The saved "UserType", else "Free User".
std::string UserType();

void LogEvent(std::string_view eventName, const std::vector<engine::sdk::Parameter>& parameters = {});
void QueueEvent(std::string_view eventName, const std::vector<engine::sdk::Parameter>& parameters);
// Replays the queue (the analytics module is initialized by then).
void OnFirebaseInitialized();
std::string GetTimeGroups(float time);
// Drops ".prefab", "(Clone)", "/" and "./", in that order.
std::string RemoveTemplateAndCloneText(std::string_view text);
}  // namespace AnalyticsHandler

}  // namespace game
