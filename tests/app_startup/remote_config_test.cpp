/*
 * Verifies which value a remote setting yields before, during and after a fetch. A reader gets the
 * fetched value once the fetch is complete, else the copy saved in the preferences, else the
 * built-in default. The outcome of the fetch is scripted through the local SDK, so success,
 * failure and a callback on another thread can each be produced on demand. The country rule at the
 * end combines such a setting with the region of the device.
 */
#include <gtest/gtest.h>

#include "services/core/AppConstants.h"
#include "services/remote_config/RemoteConfigValues.h"
#include "engine/sdk/sdk.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace RCV = game::RemoteConfigValues;
namespace Handler = game::FirebaseRemoteConfigHandler;

namespace {
// Must be called before InitializeRemoteConfig, because it sets what the next fetch will return
// and on which thread its callback arrives.
void Script(sdk::TaskStatus outcome, std::map<std::string, std::string> values = {},
            sdk::CallbackThread thread = sdk::CallbackThread::Main) {
  auto& rc = sdk::Local<sdk::LocalRemoteConfig>().config();
  rc.thread = thread;
  sdk::RemoteConfigSettings::Script s;
  s.outcome = outcome;
  s.values = std::move(values);
  rc.script = s;
}
}  // namespace

TEST(RemoteConfig, OfflineFirstLaunchReadsDefaultsAndSavesNothing) {
  test::Harness h;
  // No script is set here, so the fetch takes the local SDK's own course, which ends in an error.
  Handler::InitializeRemoteConfig();
  h.Advance(1);
  EXPECT_FALSE(RCV::FetchComplete());
  EXPECT_TRUE(h.LogContains("Fetching data..."));
  EXPECT_TRUE(h.LogContains("Fetch encountered an error."));
  EXPECT_TRUE(h.LogContains("Fetch failed for unknown reason"));
  for (auto& [key, def] : RCV::DefaultValues()) {
    EXPECT_EQ(RCV::GetString(key), def) << key;
    // Defaults must not be stored after a failed fetch, or a later run would find them as if they
    // were a saved copy.
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  }
}

TEST(RemoteConfig, ASuccessfulFetchSwitchesReadersAndBecomesTheSavedCopy) {
  test::Harness h;
  PlayerPrefs::SetString("Country", "earlier");  // a copy saved by an earlier run
  Script(sdk::TaskStatus::Completed, {{"Country", "russia"}, {"selection_screen_state", "old_selection_screen"}},
         sdk::CallbackThread::Worker);
  Handler::InitializeRemoteConfig();
  EXPECT_EQ(RCV::GetString("Country"), "earlier") << "before the copy ends, the saved copy";
  // The callback comes from a worker thread, so each pass waits for it and then runs a frame in
  // which its result can be taken up. The limit of 200 passes makes a fetch that does not finish
  // fail at the assertion instead of hanging.
  for (int i = 0; i < 200 && !RCV::FetchComplete(); ++i) {
    sdk::WaitForWorkerCallbacks();
    h.Step();
  }
  ASSERT_TRUE(RCV::FetchComplete());
  EXPECT_TRUE(h.LogContains("Fetch completed successfully!"));
  EXPECT_TRUE(h.LogContains("Remote data loaded and ready (last fetch time"));
  EXPECT_EQ(RCV::GetString("Country"), "russia");
  EXPECT_EQ(PlayerPrefs::GetString("Country"), "russia");
  // After a successful fetch, a key the service did not send reads as its default "-", and that
  // default is saved along with the fetched values.
  EXPECT_EQ(RCV::GetString("game_data_configs"), "-") << "undefined by the service: the built-in default";
  EXPECT_EQ(PlayerPrefs::GetString("game_data_configs"), "-");
  EXPECT_TRUE(game::AppConstants::CountryIsRussia());
}

TEST(RemoteConfig, AFailedFetchKeepsTheSavedCopyAndUnknownKeysAreRefusedGently) {
  test::Harness h;
  PlayerPrefs::SetString("selection_scene_buttons_style", "classic");
  Script(sdk::TaskStatus::Faulted);
  Handler::InitializeRemoteConfig();
  h.Advance(1);
  EXPECT_EQ(RCV::GetString("selection_scene_buttons_style"), "classic");
  // An unknown key yields an empty string and a log line that names it, not an exception.
  EXPECT_EQ(RCV::GetString("no_such_key"), "");
  EXPECT_TRUE(h.LogContains("no_such_key"));
}

TEST(CountryRule, RemoteValueIsCaseSensitiveTheRegionIsNot) {
  struct Case {
    const char* country;
    const char* region;
    bool expected;
  };
  // Either condition is enough. "russia" wins even with region US, while "Russia" does not match
  // and US does not help. With "global" the region decides, and both "ru" and "RU" count.
  for (auto c : std::vector<Case>{{"russia", "US", true}, {"Russia", "US", false}, {"global", "ru", true},
                                  {"global", "RU", true}, {"global", "", false}}) {
    test::Harness h;
    PlayerPrefs::SetString("Country", c.country);
    sdk::Local<sdk::LocalDeviceInfo>().config().region = c.region;
    EXPECT_EQ(game::AppConstants::CountryIsRussia(), c.expected) << c.country << " / " << c.region;
  }
}
