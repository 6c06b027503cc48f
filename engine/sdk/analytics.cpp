/*
 * Writes analytics events as JSON lines in the data folder and crash reports as error lines in the
 * engine log. LogEvent drops an event while collection is off; otherwise it keeps the event in
 * memory, then appends it to the file. Crash-reporting instances share one process-wide terminate
 * handler, counted under a mutex, so it goes in with the first user and out with the last.
 */
#include "engine/sdk/analytics.h"

#include <array>
#include <exception>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine::sdk {

namespace {
// Indexed by the numeric value of DependencyStatus, so the order must follow the enum; ToString
// and Parse both rely on it.
constexpr std::array<std::string_view, 8> kDependencyNames{
    "Available",          "UnavailableDisabled", "UnavailableInvalid",          "UnavailableMissing",
    "UnavailablePermission", "UnavailableUpdating", "UnavailableUpdaterequired", "UnavailableOther"};
}

std::string_view ToString(DependencyStatus s) { return kDependencyNames[static_cast<size_t>(s)]; }

bool Parse(std::string_view text, DependencyStatus& out) {
  for (size_t i = 0; i < kDependencyNames.size(); ++i)
    if (kDependencyNames[i] == text) {
      out = static_cast<DependencyStatus>(i);
      return true;
    }
  return false;
}

// --- analytics ----------------------------------------------------------------------------

LocalAnalytics::LocalAnalytics(AnalyticsSettings s) : s_(s), enabled_(s.collectionEnabled) {}

std::string LocalAnalytics::FilePath() { return Application::persistentDataPath() + "/analytics.jsonl"; }

void LocalAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  // Copied now, so a change to config() during the latency does not alter this answer.
  DependencyStatus status = s_.dependencyStatus;
  Answer(s_.latency, s_.thread, {}, [done = std::move(done), status] {
    if (done) done(status);
  });
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { enabled_ = enabled; }

void LocalAnalytics::LogEvent(std::string_view name, const std::vector<Parameter>& params) {
  if (!enabled_) return;
  nlohmann::json p = nlohmann::json::object();
  for (auto& param : params) {
    // Like the real service: a repeated name keeps its last value.
    std::visit([&](const auto& v) { p[param.name] = v; }, param.value);
  }
  // The default JSON object sorts its keys, so the line reads name, params, time.
  nlohmann::json line = {{"time", FormatUtcTime(Now())}, {"name", std::string(name)}, {"params", std::move(p)}};
  // Texts from outside may hold broken UTF-8; write them with replacement characters.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Stored before the write, so an event whose append fails still shows in events(). Repeated
  // parameter names stay here, unlike in the JSON.
  events_.push_back({std::string(name), params});

  // Each line goes in whole or not at all (a full disk or a size limit leaves no torn line), and
  // never through a link planted at the name.
  std::string error;
  if (!files::AppendLineBeneath(Application::persistentDataPath(), "analytics.jsonl", text, &error) && !warnedWrite_) {
    warnedWrite_ = true;
    log::Warning("Could not append analytics events: " + error);
  }
}

// --- crash reporting ----------------------------------------------------------------------

namespace {
std::mutex g_terminateMu;
std::terminate_handler g_previousTerminate = nullptr;
int g_terminateHooks = 0;

[[noreturn]] void OnTerminate() {
  std::string what = "the program ended";
  // Null when terminate was called without an active exception; the general text then stands.
  if (auto e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (...) {
      what = "uncaught exception: " + CurrentExceptionText();
    }
  }
  log::Error("Crash report (fatal): " + what);
  std::terminate_handler previous;
  {
    // Copied under the lock but called outside it, as a handler that ends the program would never
    // release the mutex.
    std::lock_guard l(g_terminateMu);
    previous = g_previousTerminate;
  }
  if (previous) previous();
  std::abort();
}
}  // namespace

LocalCrashReporting::~LocalCrashReporting() { set_ReportUncaughtExceptionsAsFatal(false); }

void LocalCrashReporting::set_ReportUncaughtExceptionsAsFatal(bool fatal) {
  fatal_ = fatal;
  std::lock_guard l(g_terminateMu);
  if (fatal && !hooked_) {
    hooked_ = true;
    // With two instances on, the count is 2; turning one off leaves 1 and the handler in place,
    // and the second brings 0 and restores the old one. hooked_ keeps a repeated call from
    // counting twice.
    if (g_terminateHooks++ == 0) g_previousTerminate = std::set_terminate(OnTerminate);
  } else if (!fatal && hooked_) {
    hooked_ = false;
    if (--g_terminateHooks == 0) std::set_terminate(g_previousTerminate);
  }
}

void LocalCrashReporting::RecordException(std::string_view text, bool fatal) {
  reports_.push_back({std::string(text), fatal});
  log::Error(std::string(fatal ? "Crash report (fatal): " : "Crash report: ") + std::string(text));
}

}  // namespace engine::sdk
