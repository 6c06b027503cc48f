/*
 * Runs the app's update check against a locally configured store answer and judges it by the log
 * it leaves. Each test prepares the saved first-launch key, the connectivity flag or the store's
 * answer before the checker object is created, then advances time and searches the harness's log
 * lines. The parameterized test walks through the store's answers; the two plain tests cover the
 * cases where the check must not start, a first launch and a missing connection.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/features/AppUpdateChecker.h"
#include "services/core/PlayerPrefsManager.h"
#include "services/initializer/modules/InternetConnectivityInitializer.h"
#include "engine/sdk/sdk.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::DarazerIzod::FeatureAndModules::AppUpdateChecker;
namespace M = game::ZizuVazUdivaz::Initializer::Modules;

namespace {
class UpdateCheck : public ::testing::Test {
 protected:
  // HasInternet is static and outlives the test's harness, so the offline test's false would leak
  // into later tests. Resetting it here works even when an assertion ends that test early.
  void TearDown() override { M::InternetConnectivityInitializer::HasInternet = true; }
  void StartChecker() { GameObject::Create("Checker")->AddComponent<AppUpdateChecker>(); }
  test::Harness h;
};

struct StoreAnswer {
  const char* name;
  sdk::AppUpdateErrorCode infoError;
  sdk::UpdateAvailability availability;
  std::vector<std::string> lines;  // in this order
  // Text that belongs to the branch not taken; it must appear nowhere in the log.
  const char* absent;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const StoreAnswer& c, std::ostream* os) { *os << c.name; }
class UpdateAnswers : public UpdateCheck, public ::testing::WithParamInterface<StoreAnswer> {};
}  // namespace

TEST_P(UpdateAnswers, EachStoreAnswerIsLoggedAndOnlyAnUpdateStartsTheFlow) {
  const StoreAnswer& c = GetParam();
  // Without this key the checker takes the first-launch path and never asks the store.
  game::PlayerPrefsManager::SetFirstLaunchKey();
  auto& store = sdk::Local<sdk::LocalInAppUpdate>().config();
  store.infoError = c.infoError;
  store.availability = c.availability;
  store.availableVersionCode = 82;
  StartChecker();
  h.Advance(2);
  // The next search starts just past the last match, so the texts must come in order, each on its
  // own line, with other lines allowed between. A match at index 4 makes the next search begin at
  // 5.
  size_t from = 0;
  std::vector<std::string> log;
  for (const auto& l : h.logLines()) log.push_back(l.text);
  for (const std::string& want : c.lines) {
    auto it = std::find_if(log.begin() + from, log.end(),
                           [&](const std::string& m) { return m.find(want) != std::string::npos; });
    // Has to be fatal: going on from the end iterator would put the next search past the end of
    // the log.
    ASSERT_NE(it, log.end()) << "no \"" << want << "\" after the lines before it";
    from = static_cast<size_t>(it - log.begin()) + 1;
  }
  EXPECT_FALSE(h.LogContains(c.absent));
}

INSTANTIATE_TEST_SUITE_P(
    Store, UpdateAnswers,
    ::testing::Values(
        StoreAnswer{"Failed", sdk::AppUpdateErrorCode::ErrorApiNotAvailable, sdk::UpdateAvailability::UpdateAvailable,
                    {"Update Check Started", "App Update Operation Failed, REASON : ErrorApiNotAvailable"},
                    "Version Code"},
        StoreAnswer{"NoUpdate", sdk::AppUpdateErrorCode::NoError, sdk::UpdateAvailability::UpdateNotAvailable,
                    {"Update Check Started", "App Update Available Version Code : 82",
                     "No Update Available : UpdateNotAvailable"},
                    "Update Is Available"},
        StoreAnswer{"Update", sdk::AppUpdateErrorCode::NoError, sdk::UpdateAvailability::UpdateAvailable,
                    {"Update Check Started", "App Update Available Version Code : 82", "Update Is Available",
                     "Update Failed : ErrorUpdateFailed"},
                    "No Update Available"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateCheck, TheFirstLaunchAsksNothing) {
  StartChecker();
  h.Advance(2);
  EXPECT_TRUE(h.LogContains("First Launch Detected"));
  EXPECT_FALSE(h.LogContains("Update Check Started"));
}

TEST_F(UpdateCheck, OfflineTheCheckWaitsUntilTheDeviceIsOnline) {
  game::PlayerPrefsManager::SetFirstLaunchKey();
  M::InternetConnectivityInitializer::HasInternet = false;
  StartChecker();
  // Longer than the two seconds in which the online tests see their check, so silence here means
  // waiting and not slowness.
  h.Advance(5);
  EXPECT_FALSE(h.LogContains("Update Check Started"));
  M::InternetConnectivityInitializer::HasInternet = true;
  h.Advance(1);
  // Exactly one line: the offline wait does not pile up checks that all run on reconnecting.
  EXPECT_EQ(h.LogCount("Update Check Started"), 1);
  EXPECT_TRUE(h.LogContains("No Update Available"));
}
