#pragma once
// Asks the store once per run, from the second launch on, whether a newer version exists, and
// starts the store's update flow when one does.
#include "engine/core/core.h"
#include "engine/sdk/store.h"

namespace game::DarazerIzod::FeatureAndModules {

class AppUpdateChecker : public engine::Behaviour {
 public:
  void Start() override;

 private:
  engine::Routine CheckForUpdate();
  void OnUpdateInfo(const engine::sdk::AppUpdateInfo& info, engine::sdk::AppUpdateErrorCode error);
};

}  // namespace game::DarazerIzod::FeatureAndModules
