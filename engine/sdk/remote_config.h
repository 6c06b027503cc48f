#pragma once
// Remote configuration: defaults, a fetch from the address in the settings (a JSON object of
// key -> value, or {"entries": {...}}), activation and typed reads. No address means offline:
// the fetch fails at once and nothing is tried.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/common.h"

namespace engine::sdk {

// How the fetch task ended.
enum class TaskStatus { Completed, Canceled, Faulted };
enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { NotFailed, Throttled, Error };
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };
std::string_view ToString(TaskStatus s);
std::string_view ToString(LastFetchStatus s);
std::string_view ToString(FetchFailureReason r);

// How the last fetch went.
struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::NotFailed;
  // Why the last fetch failed, in words ("offline: no remote configuration address", ...).
  std::string lastFailureText;
  // Wall-clock time of the last successful fetch (epoch when none).
  WallClock::time_point fetchTime{};
  // Until when fetches are refused after the service said "too many requests".
  WallClock::time_point throttledEndTime{};
};

// One configuration value and where it came from, read as text, bool or number.
class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}
  const std::string& StringValue() const { return text_; }
  // "1", "true", "t", "yes", "y", "on" (any case) are true; everything else false.
  bool BooleanValue() const;
  // 0 when the text is not a whole number.
  int64_t LongValue() const;
  // 0 when the text is not a number.
  double DoubleValue() const;
  ValueSource Source() const { return source_; }

 private:
  std::string text_;
  ValueSource source_ = ValueSource::StaticValue;
};

// The remote-configuration SDK: defaults, fetch, activate, typed reads.
class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;
  virtual void SetDefaults(const std::map<std::string, std::string>& defaults, std::function<void()> done) = 0;
  // Values fetched less than `cacheExpirationSeconds` ago are reused without asking (0: always
  // ask). A fetch asked for while one is running joins it.
  virtual void Fetch(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) = 0;
  // Makes the last fetched values the active ones; false when they were already active.
  virtual void Activate(std::function<void(bool)> done) = 0;
  virtual ConfigInfo Info() const = 0;
  // The active fetched value, else the default, else an empty static value.
  virtual ConfigValue GetValue(std::string_view key) const = 0;
  virtual std::vector<std::string> Keys() const = 0;
};

// What a transport reports for one GET.
struct FetchReply {
  // Refused: the server answered but the reply was not taken (larger than allowed, a redirect
  // to another origin, a broken encoding); `error` says why.
  enum class Kind { Ok, HttpError, ConnectionError, Refused };
  Kind kind = Kind::ConnectionError;
  long status = 0;
  std::string body;
  std::string error;
};
// Asks `url` with a whole-request time-out; `done` runs on the main thread.
using RemoteFetcher = std::function<void(const std::string& url, double timeoutSeconds,
                                         std::function<void(const FetchReply&)> done)>;
// engine::WebRequest (engine/net).
RemoteFetcher WebRequestFetcher();

// Where the local stand-in fetches from (nowhere when empty).
struct RemoteConfigSettings {
  std::string url;  // empty = offline
  double timeoutSeconds = 10;
  double throttleSeconds = 60;  // after a 429 reply
  CallbackThread thread = CallbackThread::Main;
  double latency = 0;  // set defaults / activate
  // Tests: answer without any transport.
  struct Script {
    TaskStatus outcome = TaskStatus::Completed;
    FetchFailureReason reason = FetchFailureReason::Error;  // when not completed
    std::map<std::string, std::string> values;
    double latency = 0.1;
  };
  std::optional<Script> script;
};

// Fetches a JSON object of values from its address, if it has one.
class LocalRemoteConfig : public IRemoteConfig, public LocalBase {
 public:
  using Interface = IRemoteConfig;
  using Settings = RemoteConfigSettings;
  explicit LocalRemoteConfig(RemoteConfigSettings s = {}, RemoteFetcher fetcher = WebRequestFetcher());

  void SetDefaults(const std::map<std::string, std::string>& defaults, std::function<void()> done) override;
  void Fetch(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) override;
  void Activate(std::function<void(bool)> done) override;
  ConfigInfo Info() const override { return info_; }
  ConfigValue GetValue(std::string_view key) const override;
  std::vector<std::string> Keys() const override;

  RemoteConfigSettings& config() { return s_; }
  void set_fetcher(RemoteFetcher f) { fetcher_ = std::move(f); }

 private:
  void Finish(TaskStatus status, FetchFailureReason reason, std::string failure,
              std::optional<std::map<std::string, std::string>> values);
  void Reply(const FetchReply& r);

  RemoteConfigSettings s_;
  RemoteFetcher fetcher_;
  ConfigInfo info_;
  std::map<std::string, std::string> defaults_, active_;
  std::optional<std::map<std::string, std::string>> fetched_;
  std::vector<std::function<void(TaskStatus)>> waiting_;
  bool running_ = false;
  double lastSuccessRealtime_ = -1;
};

}  // namespace engine::sdk
