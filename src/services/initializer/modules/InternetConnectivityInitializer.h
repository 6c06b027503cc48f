#pragma once
// Keeps the app-wide online flag current with a HEAD probe every 30 s.
#include "services/initializer/ModuleInitializer.h"

namespace game::ZizuVazUdivaz::Initializer::Modules {

class InternetConnectivityInitializer : public ModuleInitializerSingleton<InternetConnectivityInitializer> {
 public:
  // True from the start of the process until a probe finds no connection.
  static inline bool HasInternet = true;
  // Declared for subscribers; the probe updates HasInternet without raising them.
  static engine::Signal<>& OnInternetRestored();
  static engine::Signal<>& OnInternetLost();

  // The probe address (a setting; empty = offline).
  std::string WEB_REQUEST_TARGET;

  void Awake() override;
  void Initialize(ModuleCallback onSuccess, ModuleCallback onFailure) override;

 private:
  engine::Routine WaitForFirstProbe(ModuleCallback onSuccess, ModuleCallback onFailure);
  engine::Routine ProbeCycle();
  float _startTime = 0;
};

}  // namespace game::ZizuVazUdivaz::Initializer::Modules
