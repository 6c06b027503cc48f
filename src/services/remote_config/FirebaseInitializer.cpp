/*
 * Checks the Firebase dependencies and, once they are available, turns on analytics collection and
 * fatal reporting of uncaught exceptions, then has the analytics handler and the remote config
 * fetch started. With any other status it logs an error and stops.
 */
#include "services/remote_config/FirebaseInitializer.h"

#include "common/extensions/BehaviourExtensions.h"
#include "services/core/MainThreadCallback.h"
#include "services/analytics/AnalyticsHandler.h"
#include "services/remote_config/RemoteConfigValues.h"
#include "engine/sdk/sdk.h"

namespace game {

void FirebaseInitializer::Initialize() {
  // The callback may run after this object is gone, so it holds a Ref and tests it instead of
  // using a raw this.
  engine::Ref<FirebaseInitializer> self(this);
  engine::sdk::Analytics().CheckAndFixDependencies(
      OnMainThread<engine::sdk::DependencyStatus>([self](engine::sdk::DependencyStatus status) {
        FirebaseInitializer* f = self.get();
        if (!f) return;
        if (status != engine::sdk::DependencyStatus::Available) {
          engine::log::Error("Could not resolve all Firebase dependencies: " +
                             std::string(engine::sdk::ToString(status)));
          return;
        }
        engine::sdk::Analytics().SetAnalyticsCollectionEnabled(true);
        // Set before the Invoke below, so true does not mean that remote config has been fetched.
        f->IsInitialized = true;
        engine::sdk::CrashReporting().set_ReportUncaughtExceptionsAsFatal(true);
        Library::Extensions::BehaviourExtensions::Invoke(f, [] {
          AnalyticsHandler::OnFirebaseInitialized();
          FirebaseRemoteConfigHandler::InitializeRemoteConfig();
        }, 2.0f);
      }));
}

}  // namespace game
