/*
 * Sends events to the analytics SDK, or queues them while the Firebase module is absent or not
 * initialized. OnFirebaseInitialized passes the queue back through LogEvent, so replayed events
 * take the same path as new ones. Two helpers shape text for event values.
 */
#include "services/analytics/AnalyticsHandler.h"

#include <cmath>

#include "services/initializer/modules/FirebaseModuleInitializer.h"
#include "engine/core/core.h"
#include "engine/sdk/sdk.h"

namespace game::AnalyticsHandler {
namespace {
std::vector<AnalyticsEvent> g_queue;
const bool g_reset = engine::RegisterProgramLoad([] { g_queue.clear(); });
}  // namespace

std::vector<AnalyticsEvent>& EventQueue() {
  (void)g_reset;
  return g_queue;
}

std::string UserType() { return engine::PlayerPrefs::GetString("UserType", "Free User"); }

void LogEvent(std::string_view eventName, const std::vector<engine::sdk::Parameter>& parameters) {
  using ZizuVazUdivaz::Initializer::Modules::FirebaseModuleInitializer;
  FirebaseModuleInitializer* module = FirebaseModuleInitializer::Instance();
  if (!module || !module->IsInitialized()) {
    // Queued without "user_type", which LogEvent adds on replay; the event then carries the user
    // type of that moment.
    QueueEvent(eventName, parameters);
    return;
  }
  std::vector<engine::sdk::Parameter> all = parameters;
  all.emplace_back("user_type", UserType());
  engine::sdk::Analytics().LogEvent(eventName, all);
}

void QueueEvent(std::string_view eventName, const std::vector<engine::sdk::Parameter>& parameters) {
  EventQueue().push_back({std::string(eventName), parameters});
}

void OnFirebaseInitialized() {
  // The queue is emptied before the replay because LogEvent may queue again. Such events land in
  // the fresh queue and not in the vector being walked.
  auto queued = std::move(EventQueue());
  EventQueue().clear();
  for (auto& e : queued) LogEvent(e.EventName, e.Parameters);
}

// Upper bounds are exclusive: 299.9 gives "min_1_5" and 300 gives "min_5_10". Negative times fall
// into the first group.
std::string GetTimeGroups(float time) {
  if (std::isnan(time)) return "min_30_above";
  if (time < 60) return "min_0_1";
  if (time < 300) return "min_1_5";
  if (time < 600) return "min_5_10";
  if (time < 900) return "min_10_15";
  if (time < 1200) return "min_15_20";
  if (time < 1500) return "min_20_25";
  if (time < 1800) return "min_25_30";
  return "min_30_above";
}

std::string RemoveTemplateAndCloneText(std::string_view text) {
  std::string s(text);
  s = engine::ReplaceAll(s, ".prefab", "");
  s = engine::ReplaceAll(s, "(Clone)", "");
  s = engine::ReplaceAll(s, "/", "");
  s = engine::ReplaceAll(s, "./", "");
  return s;
}

}  // namespace game::AnalyticsHandler
