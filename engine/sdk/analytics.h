#pragma once
// Analytics and crash reporting. The local stand-in appends every event as one JSON line
// {"time", "name", "params"} to <persistentDataPath>/analytics.jsonl (flushed per line, each line
// whole or not at all), so a parent or a developer can read what the app reports.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/sdk/common.h"

namespace engine::sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther
};
std::string_view ToString(DependencyStatus s);
bool Parse(std::string_view text, DependencyStatus& out);

// One event parameter: a name and a text, 64-bit integer or double value.
struct Parameter {
  using Value = std::variant<std::string, int64_t, double>;
  Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v ? v : "")) {}
  Parameter(std::string n, std::string_view v) : name(std::move(n)), value(std::string(v)) {}
  template <class T>
    requires std::is_integral_v<T>
  Parameter(std::string n, T v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
  template <class T>
    requires std::is_floating_point_v<T>
  Parameter(std::string n, T v) : name(std::move(n)), value(static_cast<double>(v)) {}
  std::string name;
  Value value;
};

// The analytics SDK: dependency check, collection switch and events with parameters.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  // Asynchronous; the answer arrives later (on the stand-in's callback thread).
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  // Accepted at any time, also before the dependency check.
  virtual void LogEvent(std::string_view name, const std::vector<Parameter>& params = {}) = 0;
};

// The crash-reporting SDK: reported exceptions, and whether uncaught ones are fatal.
class ICrashReporting {
 public:
  virtual ~ICrashReporting() = default;
  // Uncaught errors count as fatal crash reports.
  virtual void set_ReportUncaughtExceptionsAsFatal(bool fatal) = 0;
  virtual bool ReportUncaughtExceptionsAsFatal() const = 0;
  virtual void RecordException(std::string_view text, bool fatal) = 0;
};

// How the local analytics stand-in answers.
struct AnalyticsSettings {
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  double latency = 0.1;
  CallbackThread thread = CallbackThread::Main;
  bool collectionEnabled = true;  // before the app sets it
};

// Appends every event as a JSON line to the data folder.
class LocalAnalytics : public IAnalytics, public LocalBase {
 public:
  using Interface = IAnalytics;
  using Settings = AnalyticsSettings;
  explicit LocalAnalytics(AnalyticsSettings s = {});

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void LogEvent(std::string_view name, const std::vector<Parameter>& params = {}) override;

  AnalyticsSettings& config() { return s_; }
  bool collectionEnabled() const { return enabled_; }
  // <persistentDataPath>/analytics.jsonl
  static std::string FilePath();

  struct Event {
    std::string name;
    std::vector<Parameter> params;
  };
  // Every event written this run, oldest first.
  const std::vector<Event>& events() const { return events_; }

 private:
  AnalyticsSettings s_;
  bool enabled_;
  bool warnedWrite_ = false;
  std::vector<Event> events_;
};

// Writes crash reports to the engine log as error lines.
class LocalCrashReporting : public ICrashReporting, public LocalBase {
 public:
  using Interface = ICrashReporting;
  struct Settings {};
  explicit LocalCrashReporting(Settings = {}) {}
  ~LocalCrashReporting() override;

  // While set, an exception that would end the program is logged as a fatal report first.
  void set_ReportUncaughtExceptionsAsFatal(bool fatal) override;
  bool ReportUncaughtExceptionsAsFatal() const override { return fatal_; }
  // Writes "Crash report (fatal): <text>" (or "Crash report: <text>") as an error line.
  void RecordException(std::string_view text, bool fatal) override;

  struct Report {
    std::string text;
    bool fatal;
  };
  const std::vector<Report>& reports() const { return reports_; }

 private:
  bool fatal_ = false;
  bool hooked_ = false;
  std::vector<Report> reports_;
};

}  // namespace engine::sdk
