/*
 * Checks the Firebase dependencies, then turns on analytics and crash reporting, and after a delay
 * starts the analytics handler and remote config. The check answers through a callback, which
 * OnMainThread wraps because it touches engine objects. IsInitialized becomes true before the
 * delayed part has run, so it does not mean that remote config has been started.
 */
#include "ZizuVazUdivaz/Modules/RemoteConfig/FirebaseInitializer.h"

#include "Library/Extensions/BehaviourExtensions.h"
#include "ZizuVazUdivaz/Core/MainThreadCallback.h"
#include "ZizuVazUdivaz/Modules/Analytics/AnalyticsHandler.h"
#include "ZizuVazUdivaz/Modules/RemoteConfig/RemoteConfigValues.h"
#include "engine/sdk/sdk.h"

namespace game {

void FirebaseInitializer::Initialize() {
  // The answer may come after this object is destroyed; the Ref then yields null and the callback
  // does nothing.
  engine::Ref<FirebaseInitializer> self(this);
  engine::sdk::Analytics().CheckAndFixDependencies(
      OnMainThread<engine::sdk::DependencyStatus>([self](engine::sdk::DependencyStatus status) {
        FirebaseInitializer* f = self.get();
        if (!f) return;
        // On failure IsInitialized is left as it was and the delayed step is not scheduled, so
        // neither the analytics handler nor remote config is started from here.
        if (status != engine::sdk::DependencyStatus::Available) {
          engine::log::Error("Could not resolve all Firebase dependencies: " +
                             std::string(engine::sdk::ToString(status)));
          return;
        }
        engine::sdk::Analytics().SetAnalyticsCollectionEnabled(true);
        f->IsInitialized = true;
        engine::sdk::CrashReporting().set_ReportUncaughtExceptionsAsFatal(true);
        // The analytics handler is told first, then remote config starts, both in one delayed
        // call.
        Library::Extensions::BehaviourExtensions::Invoke(f, [] {
          AnalyticsHandler::OnFirebaseInitialized();
          FirebaseRemoteConfigHandler::InitializeRemoteConfig();
        }, 2.0f);
      }));
}

}  // namespace game
