#pragma once
// The analytics and crash-reporting SDK's module; on success it releases the queued events and
// starts the remote-configuration fetch, waiting at most 3 s for it.
#include "services/initializer/ModuleInitializer.h"

namespace game::ZizuVazUdivaz::Initializer::Modules {

// Brings up analytics and crash reporting, then remote configuration.
class FirebaseModuleInitializer : public ModuleInitializerSingleton<FirebaseModuleInitializer> {
 public:
  void Initialize(ModuleCallback onSuccess, ModuleCallback onFailure) override;
  void OnSuccess(ModuleCallback callback) override;
  void SkipInitialization(ModuleCallback onSkip) {
    if (onSkip) onSkip();
  }

 private:
  engine::Routine WaitForRemoteConfig(ModuleCallback callback);
};

// Does nothing; reports success at once so that the modules behind it still run.
class AppGroupDefaultsInitializer : public ModuleInitializerSingleton<AppGroupDefaultsInitializer> {
 public:
  std::string _appGroupIdentifier;
  void Initialize(ModuleCallback onSuccess, ModuleCallback onFailure) override;

 private:
  float _startTime = 0;
};

}  // namespace game::ZizuVazUdivaz::Initializer::Modules
