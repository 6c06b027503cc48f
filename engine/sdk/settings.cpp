/*
 * Turns a JSON settings file into an SdkSettings value. LoadSettings reads the text and
 * ParseSettings walks it one section at a time through Reader, whose Read overloads pick the
 * accepted JSON kind from the type of the target field. Each field already holds its default and
 * is overwritten only by a fitting value, so a partial file is enough and one bad entry doesn't
 * spoil the rest. Fill rates are brought into range at the end.
 */
#include "engine/sdk/settings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace engine::sdk {
namespace {

using json = nlohmann::json;

// Reads one section; a value of the wrong kind is logged and leaves the default.
class Reader {
 public:
  // The object and the source name are borrowed, not copied, so both must outlive the reader. A
  // null object stands for an absent section.
  Reader(const json* obj, std::string where, std::string_view source) : obj_(obj), where_(std::move(where)), source_(source) {}

  // A missing section gives a reader without an object, on which each Read does nothing, so
  // callers needn't test for it. A section of the wrong kind is logged once and then treated the
  // same way.
  Reader Section(const char* key) const {
    const json* v = Find(key);
    if (v && !v->is_object()) {
      Wrong(key, "an object");
      v = nullptr;
    }
    return Reader(v, where_.empty() ? key : where_ + "." + key, source_);
  }

  void Read(const char* key, bool& out) const {
    if (const json* v = Find(key)) {
      // A null is reported as wrong here, whereas the overloads for optional fields accept it
      // silently and leave the field as it is.
      if (v->is_boolean()) out = v->get<bool>();
      else Wrong(key, "true or false");
    }
  }
  void Read(const char* key, std::optional<bool>& out) const {
    bool b = false;
    if (Has(key, json::value_t::boolean, "true or false", b)) out = b;
  }
  void Read(const char* key, double& out) const {
    if (const json* v = Find(key)) {
      // Whole numbers pass too, so both 5 and 5.0 suit a double field.
      if (v->is_number()) out = v->get<double>();
      else Wrong(key, "a number");
    }
  }
  void Read(const char* key, float& out) const {
    // Starts from the current value, so when the key is missing or wrong the field gets its own
    // default back after the round trip through double.
    double d = out;
    Read(key, d);
    out = static_cast<float>(d);
  }
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
  void Read(const char* key, T& out) const {
    if (const json* v = Find(key)) {
      // The JSON library stores 2.0 as a floating-point number, so it is rejected with a warning
      // although its value is whole.
      if (v->is_number_integer()) out = v->get<T>();
      else Wrong(key, "a whole number");
    }
  }
  void Read(const char* key, std::optional<int>& out) const {
    if (const json* v = Find(key)) {
      if (v->is_number_integer()) out = v->get<int>();
      else if (!v->is_null()) Wrong(key, "a whole number");
    }
  }
  void Read(const char* key, std::string& out) const {
    if (const json* v = Find(key)) {
      if (v->is_string()) out = v->get<std::string>();
      else Wrong(key, "a text");
    }
  }
  void Read(const char* key, std::optional<std::string>& out) const {
    if (const json* v = Find(key)) {
      if (v->is_string()) out = v->get<std::string>();
      else if (!v->is_null()) Wrong(key, "a text");
    }
  }
  void Read(const char* key, std::vector<std::string>& out) const {
    if (const json* v = Find(key)) {
      // All or nothing: one element that isn't a text rejects the whole list and keeps the
      // default. An empty list is accepted and clears the default.
      bool ok = v->is_array();
      if (ok)
        for (auto& e : *v) ok = ok && e.is_string();
      if (ok) out = v->get<std::vector<std::string>>();
      else Wrong(key, "a list of texts");
    }
  }
  // Enumerations by name.
  template <class E>
    requires std::is_enum_v<E>
  void Read(const char* key, E& out) const {
    if (const json* v = Find(key)) {
      // Parsed into a local first, so a name that Parse rejects can't disturb the default in out.
      // Each enumeration read this way needs a Parse overload taking a text and a reference.
      E e{};
      if (v->is_string() && Parse(v->get<std::string>(), e)) out = e;
      else Wrong(key, "one of the known names");
    }
  }

 private:
  const json* Find(const char* key) const {
    if (!obj_) return nullptr;
    auto it = obj_->find(key);
    // Points into the parsed document, so the result is valid only while that document lives
    // unchanged.
    return it == obj_->end() ? nullptr : &*it;
  }
  template <class T>
  bool Has(const char* key, json::value_t type, const char* what, T& out) const {
    const json* v = Find(key);
    // Null counts as absent, which is how an optional field can be listed in the file and still
    // left unset.
    if (!v || v->is_null()) return false;
    if (v->type() != type) {
      Wrong(key, what);
      return false;
    }
    out = v->get<T>();
    return true;
  }
  void Wrong(const char* key, const char* what) const {
    // Builds the full path for the message: key "latency" in section "remoteConfig" is logged as
    // "remoteConfig.latency", and a top-level key has no leading dot.
    std::string name = where_.empty() ? key : where_ + "." + key;
    log::Warning(std::string(source_) + ": \"" + name + "\" should be " + what + "; using the default");
  }
  const json* obj_;
  std::string where_;
  std::string_view source_;
};

}  // namespace

std::string SettingsFilePath() { return Application::persistentDataPath() + "/sdk_settings.json"; }

SdkSettings ParseSettings(std::string_view text, std::string_view source) {
  SdkSettings s;
  // Exceptions are off, so broken text yields a discarded value and ends in the defaults below,
  // not in a throw.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    log::Error(std::string(source) + " is not a JSON object; the SDK stand-ins use their defaults");
    return s;
  }
  // Each section reader below points into root, which therefore has to stay in place until the
  // last Read.
  Reader top(&root, "", source);

  // Keys that no Read asks for are ignored without a warning, so a misspelt name leaves its
  // default silently.
  Reader a = top.Section("analytics");
  a.Read("dependencyStatus", s.analytics.dependencyStatus);
  a.Read("latency", s.analytics.latency);
  a.Read("thread", s.analytics.thread);
  a.Read("collectionEnabled", s.analytics.collectionEnabled);

  // The test script in these settings has no key here; it can be set from code only.
  Reader r = top.Section("remoteConfig");
  r.Read("url", s.remoteConfig.url);
  r.Read("timeoutSeconds", s.remoteConfig.timeoutSeconds);
  r.Read("throttleSeconds", s.remoteConfig.throttleSeconds);
  r.Read("thread", s.remoteConfig.thread);
  r.Read("latency", s.remoteConfig.latency);

  Reader c = top.Section("consent");
  c.Read("formRequired", s.consent.formRequired);
  c.Read("accept", s.consent.accept);
  c.Read("privacyOptionsRequired", s.consent.privacyOptionsRequired);
  c.Read("privacyAccept", s.consent.privacyAccept);
  c.Read("infoUpdateError", s.consent.infoUpdateError);
  c.Read("formError", s.consent.formError);
  c.Read("privacyFormError", s.consent.privacyFormError);
  c.Read("latency", s.consent.latency);
  c.Read("formLatency", s.consent.formLatency);
  c.Read("thread", s.consent.thread);

  Reader m = top.Section("mainAds");
  // A reference, so the reads write straight into the result.
  auto& ma = s.mainAds;
  m.Read("bannerUnitId", ma.bannerUnitId);
  m.Read("interstitialUnitId", ma.interstitialUnitId);
  m.Read("rewardedUnitId", ma.rewardedUnitId);
  m.Read("testBannerUnitId", ma.testBannerUnitId);
  m.Read("testInterstitialUnitId", ma.testInterstitialUnitId);
  m.Read("testRewardedUnitId", ma.testRewardedUnitId);
  m.Read("adapters", ma.adapters);
  m.Read("adaptersReady", ma.adaptersReady);
  m.Read("initLatency", ma.initLatency);
  m.Read("loadLatency", ma.loadLatency);
  m.Read("fillRate", ma.fillRate);
  // An integer field, handled by the template overload; the rates and delays around it go through
  // the double one.
  m.Read("seed", ma.seed);
  m.Read("showSeconds", ma.showSeconds);
  m.Read("showError", ma.showError);
  m.Read("rewardType", ma.rewardType);
  m.Read("rewardAmount", ma.rewardAmount);
  m.Read("paidValueMicros", ma.paidValueMicros);
  m.Read("currencyCode", ma.currencyCode);
  m.Read("density", ma.density);
  m.Read("screenWidth", ma.screenWidth);
  m.Read("thread", ma.thread);

  Reader n2 = top.Section("secondAds");
  auto& sa = s.secondAds;
  // Without this key in the file, the app key built into SecondAdsSettings stays in force.
  n2.Read("appKey", sa.appKey);
  n2.Read("initLatency", sa.initLatency);
  n2.Read("loadLatency", sa.loadLatency);
  n2.Read("fillRate", sa.fillRate);
  n2.Read("seed", sa.seed);
  n2.Read("showSeconds", sa.showSeconds);
  n2.Read("showError", sa.showError);
  n2.Read("revenue", sa.revenue);
  n2.Read("thread", sa.thread);

  Reader no = top.Section("notifications");
  no.Read("permission", s.notifications.permission);
  no.Read("permissionLatency", s.notifications.permissionLatency);
  no.Read("openedFromId", s.notifications.openedFromId);
  no.Read("desktop", s.notifications.desktop);

  Reader rv = top.Section("review");
  rv.Read("requestError", s.review.requestError);
  rv.Read("launchError", s.review.launchError);
  rv.Read("latency", s.review.latency);
  rv.Read("thread", s.review.thread);

  Reader u = top.Section("appUpdate");
  u.Read("infoError", s.appUpdate.infoError);
  u.Read("availability", s.appUpdate.availability);
  u.Read("availableVersionCode", s.appUpdate.availableVersionCode);
  u.Read("updateResult", s.appUpdate.updateResult);
  u.Read("latency", s.appUpdate.latency);
  u.Read("thread", s.appUpdate.thread);

  Reader g = top.Section("gallery");
  g.Read("permission", s.gallery.permission);
  g.Read("saveFails", s.gallery.saveFails);
  g.Read("latency", s.gallery.latency);
  g.Read("thread", s.gallery.thread);

  // The temporary reader lasts until the end of the statement, which is long enough because Read
  // copies the value out.
  top.Section("urlOpener").Read("storeScheme", s.urlOpener.storeScheme);
  top.Section("installedApps").Read("schemes", s.installedApps.schemes);

  Reader d = top.Section("device");
  d.Read("deviceModel", s.device.deviceModel);
  d.Read("processorType", s.device.processorType);
  d.Read("operatingSystem", s.device.operatingSystem);
  d.Read("region", s.device.region);
  d.Read("language", s.device.language);
  d.Read("systemMemorySize", s.device.systemMemorySize);
  d.Read("installerName", s.device.installerName);
  d.Read("installMode", s.device.installMode);
  d.Read("isDebugBuild", s.device.isDebugBuild);
  d.Read("graphicsDevicePresent", s.device.graphicsDevicePresent);

  // Pointers let one loop correct both fields in place: 1.5 becomes 1 and -0.2 becomes 0. Each
  // rate outside the range logs its own warning, and 0 and 1 themselves pass.
  for (double* rate : {&s.mainAds.fillRate, &s.secondAds.fillRate}) {
    if (*rate < 0 || *rate > 1) {
      log::Warning(std::string(source) + ": a fill rate outside 0..1 is clamped");
      *rate = std::clamp(*rate, 0.0, 1.0);
    }
  }
  return s;
}

SdkSettings LoadSettings(const std::string& path) {
  auto text = files::ReadText(path);
  // When no text can be read the defaults are returned without a log entry, so the settings file
  // is optional.
  if (!text) return {};
  // The path doubles as the source name, so warnings tell which file to correct.
  return ParseSettings(*text, path);
}

}  // namespace engine::sdk
