/*
 * Brings up the analytics SDK in two stages, a dependency check and then a bounded wait for the
 * remote configuration. Initialize moves the SDK's answer to the main thread; if the dependencies
 * are available, OnSuccess switches the services on and starts the wait. The caller's success
 * callback fires only when that wait ends, so a start-up queue is held until then.
 */
#include "services/initializer/modules/FirebaseModuleInitializer.h"

#include "services/core/MainThreadCallback.h"
#include "services/analytics/AnalyticsHandler.h"
#include "services/remote_config/RemoteConfigValues.h"
#include "engine/sdk/sdk.h"

namespace game::ZizuVazUdivaz::Initializer::Modules {

void FirebaseModuleInitializer::Initialize(ModuleCallback onSuccess, ModuleCallback onFailure) {
  engine::log::Info("Initializing firebase");
  engine::Ref<FirebaseModuleInitializer> self(this);
  engine::sdk::Analytics().CheckAndFixDependencies(OnMainThread<engine::sdk::DependencyStatus>(
      [self, onSuccess, onFailure](engine::sdk::DependencyStatus status) {
        FirebaseModuleInitializer* m = self.get();
        // The module may have been destroyed while the check was running.
        if (!m) return;
        if (status == engine::sdk::DependencyStatus::Available) {
          // Set before the configuration wait, so IsInitialized can be true while the success
          // callback is still pending.
          m->set_IsInitialized(true);
          m->OnSuccess(onSuccess);
        } else {
          m->OnFailure("Firebase failed to initialize. Reason: Could not resolve all Firebase dependencies: " +
                           std::string(engine::sdk::ToString(status)),
                       onFailure);
        }
      }));
}

// Replaces the base version without calling it; the callback is passed on to WaitForRemoteConfig,
// which calls it.
void FirebaseModuleInitializer::OnSuccess(ModuleCallback callback) {
  engine::log::Info("Firebase initialized successfully!");
  engine::sdk::Analytics().SetAnalyticsCollectionEnabled(true);
  engine::sdk::CrashReporting().set_ReportUncaughtExceptionsAsFatal(true);
  AnalyticsHandler::OnFirebaseInitialized();
  FirebaseRemoteConfigHandler::InitializeRemoteConfig();
  StartCoroutine(WaitForRemoteConfig(std::move(callback)));
}

// Running out of time counts as success too: a wait begun at 10.0 s ends at the first check past
// 13.0 s, even if the fetch is incomplete.
engine::Routine FirebaseModuleInitializer::WaitForRemoteConfig(ModuleCallback callback) {
  double start = engine::Time::time();
  co_await engine::WaitUntil(
      [start] { return RemoteConfigValues::FetchComplete() || engine::Time::time() - start > 3.0; });
  if (callback) callback();
}

// The failure callback is unnamed because this module has no failing path; the inherited OnSuccess
// reports before Initialize returns.
void AppGroupDefaultsInitializer::Initialize(ModuleCallback onSuccess, ModuleCallback) {
  _startTime = static_cast<float>(engine::Time::time());
  OnSuccess(std::move(onSuccess));
}

}  // namespace game::ZizuVazUdivaz::Initializer::Modules
