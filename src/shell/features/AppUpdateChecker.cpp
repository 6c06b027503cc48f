/*
 * Runs one update check per start of this behaviour, as a chain of asynchronous steps. A coroutine
 * leaves at once on a first launch, otherwise waits for a connection and asks the store; the
 * answer comes back through a callback to OnUpdateInfo, which either logs why it stops or starts
 * the immediate update flow. Nothing is retried: an error ends the check until Start runs again.
 */
#include "shell/features/AppUpdateChecker.h"

#include "services/core/AppConstants.h"
#include "services/core/Log.h"
#include "services/core/PlayerPrefsManager.h"
#include "engine/sdk/sdk.h"

namespace game::DarazerIzod::FeatureAndModules {

using namespace engine;
namespace sdk = engine::sdk;

void AppUpdateChecker::Start() { StartCoroutine(CheckForUpdate()); }

Routine AppUpdateChecker::CheckForUpdate() {
  // Without the key this counts as a first launch, and the run ends with no store request.
  if (!PlayerPrefsManager::HasFirstLaunchKey()) {
    Log::ToConsole("First Launch Detected");
    co_return;
  }
  co_await WaitUntil{[] { return AppConstants::HasInternetConnection(); }};
  Log::ToConsole("Update Check Started");
  // The answer may come after the scene is gone.
  Ref<AppUpdateChecker> self = this;
  sdk::InAppUpdate().GetAppUpdateInfo([self](const sdk::AppUpdateInfo& info, sdk::AppUpdateErrorCode error) {
    if (self) self->OnUpdateInfo(info, error);
  });
}

void AppUpdateChecker::OnUpdateInfo(const sdk::AppUpdateInfo& info, sdk::AppUpdateErrorCode error) {
  if (error != sdk::AppUpdateErrorCode::NoError) {
    Log::ToConsole("App Update Operation Failed, REASON : " + std::string(sdk::ToString(error)));
    return;
  }
  Log::ToConsole("App Update Available Version Code : " + std::to_string(info.availableVersionCode));
  // Any other availability value ends the check here, so the update flow starts only on an
  // explicit yes.
  if (info.availability != sdk::UpdateAvailability::UpdateAvailable) {
    Log::ToConsole("No Update Available : " + std::string(sdk::ToString(info.availability)));
    return;
  }
  Log::ToConsole("Update Is Available");
  // The callback captures nothing, so it can run after this object is gone.
  sdk::InAppUpdate().StartUpdate(info, sdk::AppUpdateType::Immediate, [](sdk::AppUpdateErrorCode result) {
    Log::ToConsole("Update Failed : " + std::string(sdk::ToString(result)));
  });
}

}  // namespace game::DarazerIzod::FeatureAndModules
