/*
 * Runs start-up modules one after another from a queue. Start copies the scene's list into it, and
 * RunQueue takes modules from the front, waiting for each one's callback before the next. Modules
 * that need the internet while offline go to a second queue, which Update moves back once a timed
 * check finds the connection restored.
 */
#include "services/initializer/TheInitializer.h"

#include <memory>

#include "services/initializer/modules/InternetConnectivityInitializer.h"

namespace game::ZizuVazUdivaz::Initializer::Modules {

void TheInitializer::Start() {
  for (auto& m : _moduleInitializers) _moduleInitializerQueue.push_back(m);
  _startTime = static_cast<float>(engine::Time::time());
  StartCoroutine(RunQueue());
}

engine::Routine TheInitializer::RunQueue() {
  // Each run has its own completion flag; the success callback is shared by its modules.
  auto completed = std::make_shared<bool>(false);
  ModuleCallback onSuccess = [completed] { *completed = true; };
  // The callbacks may run after this object or the module is gone, so they hold references they
  // can test instead of a bare pointer.
  engine::Ref<TheInitializer> self(this);
  while (!_moduleInitializerQueue.empty()) {
    engine::Ref<ModuleInitializer> module = _moduleInitializerQueue.front();
    _moduleInitializerQueue.pop_front();
    ModuleInitializer* m = module.get();
    if (!m) continue;
    if (m->RequiresInternet && !InternetConnectivityInitializer::HasInternet) {
      // Parking happens inside the callback, so it relies on the module's OnFailure calling what
      // it is given.
      m->OnFailure("No internet connection", [self, module] {
        if (self) self->_noInternetModuleQueue.push_back(module);
      });
      continue;
    }
    *completed = false;
    // The flag is cleared before this call because a module may report before Initialize returns;
    // clearing it afterwards would lose that report and the wait would not end. A failure also
    // sets the flag, so the queue moves on: with A and B queued, a retryable failure of A leaves
    // B, then A.
    m->Initialize(onSuccess, [self, module, completed] {
      if (self && module && module->RetryOnFailure) self->_moduleInitializerQueue.push_back(module);
      *completed = true;
    });
    co_await engine::WaitUntil([completed] { return *completed; });
  }
}

void TheInitializer::Update() {
  if (_noInternetModuleQueue.empty()) return;
  float now = static_cast<float>(engine::Time::time());
  // The interval counts from Start or the last check, not from the moment of parking: started at 2
  // s, a module parked at 5 s is looked at from 32 s on, and if still offline again about 30 s
  // later.
  if (now - _startTime < INTERNET_CHECK_TIME) return;
  _startTime = now;
  if (!InternetConnectivityInitializer::HasInternet) {
    engine::log::Info("No internet found, delaying module initialization to next check.");
    return;
  }
  size_t moved = _noInternetModuleQueue.size();
  while (!_noInternetModuleQueue.empty()) {
    _moduleInitializerQueue.push_back(_noInternetModuleQueue.front());
    _noInternetModuleQueue.pop_front();
  }
  // The queue was empty before the move: no run is taking modules, so start one.
  if (_moduleInitializerQueue.size() <= moved) StartCoroutine(RunQueue());
}

}  // namespace game::ZizuVazUdivaz::Initializer::Modules
