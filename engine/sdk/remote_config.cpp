/*
 * Serves configuration values from three maps: the defaults, the last fetched set and the active
 * set. Fetch collects callers in one waiting list and starts at most one request; Reply turns the
 * transport's answer into a map of texts, and Finish records the outcome, stores that map and
 * answers the callers. Fetched values stay invisible to GetValue until Activate moves them into
 * the active set, so a caller has to fetch, then activate, then read. Reads try the active set
 * before the defaults.
 */
#include "engine/sdk/remote_config.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/core/time.h"

namespace engine::sdk {

std::string_view ToString(TaskStatus s) {
  switch (s) {
    case TaskStatus::Completed: return "Completed";
    case TaskStatus::Canceled: return "Canceled";
    case TaskStatus::Faulted: return "Faulted";
  }
  return "";
}
std::string_view ToString(LastFetchStatus s) {
  switch (s) {
    case LastFetchStatus::NoFetchYet: return "NoFetchYet";
    case LastFetchStatus::Success: return "Success";
    case LastFetchStatus::Failure: return "Failure";
    case LastFetchStatus::Pending: return "Pending";
  }
  return "";
}
std::string_view ToString(FetchFailureReason r) {
  switch (r) {
    case FetchFailureReason::NotFailed: return "NotFailed";
    case FetchFailureReason::Throttled: return "Throttled";
    case FetchFailureReason::Error: return "Error";
  }
  return "";
}

bool ConfigValue::BooleanValue() const {
  // Trimming and lowercasing come first, so " Yes " is true, while "2" is false because the text
  // is matched against a list and not read as a number.
  std::string t = ToLower(Trim(text_));
  return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

int64_t ConfigValue::LongValue() const {
  std::string t = Trim(text_);
  int64_t v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be consumed: "12" gives 12, but "12abc", "1.5", "+5" (from_chars takes no
  // leading plus) and a value too large for 64 bits all give 0.
  return ec == std::errc() && p == t.data() + t.size() ? v : 0;
}

double ConfigValue::DoubleValue() const {
  std::string t = Trim(text_);
  if (t.empty()) return 0;
  double v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // from_chars also accepts "inf" and "nan"; the isfinite test turns those into 0, so callers get
  // a finite number. "1e3" gives 1000.
  return ec == std::errc() && p == t.data() + t.size() && std::isfinite(v) ? v : 0;
}

LocalRemoteConfig::LocalRemoteConfig(RemoteConfigSettings s, RemoteFetcher fetcher)
    : s_(std::move(s)), fetcher_(std::move(fetcher)) {}

void LocalRemoteConfig::SetDefaults(const std::map<std::string, std::string>& defaults, std::function<void()> done) {
  // The map is captured by copy because the caller's map may be gone when the step runs. It
  // replaces the earlier defaults as a whole; nothing is merged.
  Answer(s_.latency, s_.thread, [this, defaults] { defaults_ = defaults; }, [done = std::move(done)] {
    if (done) done();
  });
}

void LocalRemoteConfig::Fetch(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) {
  // The age is measured on the time since startup, so wall-clock changes don't affect it; -1 marks
  // that no fetch has succeeded yet. With a success at 100 s and an expiration of 60, a call at
  // 130 is answered at once (30 < 60), and one at 160 fetches again. A running fetch skips this
  // shortcut, so the caller joins it.
  if (cacheExpirationSeconds > 0 && lastSuccessRealtime_ >= 0 &&
      Time::realtimeSinceStartup() - lastSuccessRealtime_ < cacheExpirationSeconds && !running_) {
    Answer(0, s_.thread, {}, [done = std::move(done)] {
      if (done) done(TaskStatus::Completed);
    });
    return;
  }
  // Queued before the running check, so a caller that joins is answered by the same Finish as the
  // one who started the fetch.
  waiting_.push_back(std::move(done));
  if (running_) return;
  running_ = true;
  info_.lastFetchStatus = LastFetchStatus::Pending;

  if (s_.script) {
    // Copied, because config() lets the settings change before the delayed answer runs.
    auto script = *s_.script;
    Answer(script.latency, CallbackThread::Main, [this, script] {
      // A scripted cancellation takes the failure path too: Info() then shows Failure, while the
      // callers receive Canceled.
      if (script.outcome == TaskStatus::Completed) Finish(TaskStatus::Completed, FetchFailureReason::NotFailed, "", script.values);
      else Finish(script.outcome, script.reason, "scripted " + std::string(ToString(script.outcome)), std::nullopt);
    }, {});
    return;
  }
  if (s_.url.empty()) {
    // Offline by configuration: fail without trying anything.
    Answer(0, CallbackThread::Main, [this] {
      Finish(TaskStatus::Faulted, FetchFailureReason::Error, "offline: no remote configuration address", std::nullopt);
    }, {});
    return;
  }
  if (!fetcher_) {
    Answer(0, CallbackThread::Main, [this] {
      Finish(TaskStatus::Faulted, FetchFailureReason::Error, "no network transport", std::nullopt);
    }, {});
    return;
  }
  // The transport answers on the main thread; the stand-in may be gone by then.
  std::weak_ptr<int> alive = life();
  fetcher_(s_.url, s_.timeoutSeconds, [this, alive](const FetchReply& r) {
    if (!alive.expired()) Reply(r);
  });
}

void LocalRemoteConfig::Reply(const FetchReply& r) {
  using Kind = FetchReply::Kind;
  if (r.kind == Kind::Refused) {
    log::Warning("Remote configuration reply from " + s_.url + " refused: " + r.error);
    Finish(TaskStatus::Faulted, FetchFailureReason::Error, "reply refused: " + r.error, std::nullopt);
    return;
  }
  if (r.kind == Kind::ConnectionError) {
    Finish(TaskStatus::Faulted, FetchFailureReason::Error, "connection failed: " + r.error, std::nullopt);
    return;
  }
  // A status of 400 or more counts as an HTTP error even when the transport reports Ok.
  if (r.kind == Kind::HttpError || r.status >= 400) {
    if (r.status == 429) {
      // The setting is in fractional seconds and has to be cast to the clock's own duration before
      // it can be added. With 60, the end time lies one minute from now.
      info_.throttledEndTime = Now() + std::chrono::duration_cast<WallClock::duration>(
                                           std::chrono::duration<double>(s_.throttleSeconds));
      Finish(TaskStatus::Faulted, FetchFailureReason::Throttled, "throttled (HTTP 429)", std::nullopt);
    } else {
      Finish(TaskStatus::Faulted, FetchFailureReason::Error, "HTTP " + std::to_string(r.status), std::nullopt);
    }
    return;
  }
  // With exceptions turned off, malformed text yields a discarded value that the check below
  // catches.
  auto doc = nlohmann::json::parse(r.body, nullptr, false);
  // The json assignment takes its argument by value, so the inner object is copied before the
  // outer one that holds it is replaced. An "entries" that isn't an object is left in place and
  // read as an ordinary key.
  if (!doc.is_discarded() && doc.is_object() && doc.contains("entries") && doc["entries"].is_object()) doc = doc["entries"];
  if (doc.is_discarded() || !doc.is_object()) {
    log::Warning("Remote configuration reply from " + s_.url + " is not a JSON object; the fetch failed");
    Finish(TaskStatus::Faulted, FetchFailureReason::Error, "the reply is not a JSON object", std::nullopt);
    return;
  }
  std::map<std::string, std::string> values;
  // Everything becomes text, to be converted back by ConfigValue: true is stored as "true", 3 as
  // "3", a list or object as its JSON text. A null is skipped, which lets the default for that key
  // show through.
  for (auto& [k, v] : doc.items()) {
    if (v.is_string()) values[k] = v.get<std::string>();
    else if (v.is_boolean()) values[k] = v.get<bool>() ? "true" : "false";
    else if (v.is_number_integer()) values[k] = std::to_string(v.get<int64_t>());
    else if (v.is_number()) values[k] = engine::ToString(v.get<double>());
    else if (!v.is_null()) values[k] = v.dump();
  }
  Finish(TaskStatus::Completed, FetchFailureReason::NotFailed, "", std::move(values));
}

void LocalRemoteConfig::Finish(TaskStatus status, FetchFailureReason reason, std::string failure,
                               std::optional<std::map<std::string, std::string>> values) {
  // Cleared before the callers are answered, so a callback that calls Fetch again can start a new
  // request and doesn't join the finished one.
  running_ = false;
  if (status == TaskStatus::Completed) {
    // Replaces a fetched set that wasn't activated yet. The failure branch leaves fetched_ alone,
    // so such a set survives a later failed fetch.
    fetched_ = std::move(values);
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.lastFetchFailureReason = FetchFailureReason::NotFailed;
    info_.lastFailureText.clear();
    info_.fetchTime = Now();
    lastSuccessRealtime_ = Time::realtimeSinceStartup();
  } else {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
    info_.lastFailureText = failure;
    log::Debug("Remote configuration fetch failed: " + failure);
  }
  // The list is moved out first, so callbacks added by a new Fetch go into a fresh list and not
  // into the one being walked.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& done : waiting) {
    Answer(0, s_.thread, {}, [done = std::move(done), status] {
      if (done) done(status);
    });
  }
}

void LocalRemoteConfig::Activate(std::function<void(bool)> done) {
  // Shared between the two steps: the first decides whether there was something to activate, the
  // second reports it.
  auto changed = std::make_shared<bool>(false);
  Answer(s_.latency, s_.thread, [this, changed] {
    if (fetched_) {
      *changed = true;
      active_ = std::move(*fetched_);
      // A moved-from optional still holds a value. Without the reset, a second Activate would
      // overwrite the active set with the emptied map and report true.
      fetched_.reset();
    }
  }, [done = std::move(done), changed] {
    if (done) done(*changed);
  });
}

ConfigValue LocalRemoteConfig::GetValue(std::string_view key) const {
  std::string k(key);
  // Presence decides, not content: an empty fetched text still wins over a default.
  if (auto it = active_.find(k); it != active_.end()) return {it->second, ValueSource::RemoteValue};
  if (auto it = defaults_.find(k); it != defaults_.end()) return {it->second, ValueSource::DefaultValue};
  return {};
}

std::vector<std::string> LocalRemoteConfig::Keys() const {
  std::vector<std::string> keys;
  // Defaults come first in key order, then the active keys they lack: defaults {a, c} with active
  // {b, c} give a, c, b.
  for (auto& [k, v] : defaults_) keys.push_back(k);
  for (auto& [k, v] : active_)
    if (!defaults_.count(k)) keys.push_back(k);
  return keys;
}

}  // namespace engine::sdk
