#pragma once
// The start-up queue: brings the modules up one at a time in scene order, without blocking the
// app. A module that needs the internet while offline is parked and offered again every 30 s;
// a failed module with RetryOnFailure goes to the back of the queue.
#include <deque>
#include <vector>

#include "services/initializer/ModuleInitializer.h"

namespace game::ZizuVazUdivaz::Initializer::Modules {

class TheInitializer : public engine::PersistentSingleton<TheInitializer> {
 public:
  // The modules in the order in which they start (scene data).
  std::vector<engine::Ref<ModuleInitializer>> _moduleInitializers;
  static constexpr float INTERNET_CHECK_TIME = 30.0f;

  void Start() override;
  void Update() override;

  const std::deque<engine::Ref<ModuleInitializer>>& moduleQueue() const { return _moduleInitializerQueue; }
  const std::deque<engine::Ref<ModuleInitializer>>& parkedQueue() const { return _noInternetModuleQueue; }

 private:
  engine::Routine RunQueue();
  std::deque<engine::Ref<ModuleInitializer>> _moduleInitializerQueue;
  std::deque<engine::Ref<ModuleInitializer>> _noInternetModuleQueue;
  float _startTime = 0;
};

}  // namespace game::ZizuVazUdivaz::Initializer::Modules
