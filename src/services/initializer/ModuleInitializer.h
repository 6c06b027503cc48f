#pragma once
// The start-up modules: each brings one SDK-facing service up and reports through one of two
// callbacks, failures with a reason text.
#include <functional>
#include <string>

#include "engine/core/core.h"

namespace game::ZizuVazUdivaz::Initializer::Modules {

using ModuleCallback = std::function<void()>;

// What the start-up queue runs: one module's initialisation.
class IModuleInitializer {
 public:
  virtual ~IModuleInitializer() = default;
  // Starts the work; later (or before returning) calls exactly one of the two callbacks.
  virtual void Initialize(ModuleCallback onSuccess, ModuleCallback onFailure) = 0;
};

// A start-up module on an object, with its internet need, retry and time-out.
class ModuleInitializer : public engine::Behaviour, public IModuleInitializer {
 public:
  bool RequiresInternet = false;
  bool RetryOnFailure = true;

  bool IsInitialized() const { return isInitialized_; }
  void set_IsInitialized(bool v) { isInitialized_ = v; }
  float TimeoutInSeconds() const { return timeoutInSeconds_; }
  void set_TimeoutInSeconds(float v) { timeoutInSeconds_ = v; }

  virtual void OnSuccess(ModuleCallback onSuccessCallback);
  // Writes the reason to the log, then calls the callback.
  virtual void OnFailure(std::string failureReason, ModuleCallback onFailureCallback);

 private:
  bool isInitialized_ = false;
  float timeoutInSeconds_ = 10.0f;
};

// A module with a static Instance: the last one to wake. Only the current instance clears it
// when destroyed, so a duplicate going away cannot hide the live module.
template <class T>
class ModuleInitializerSingleton : public ModuleInitializer {
 public:
  static T* Instance() { return instance_.get(); }

 protected:
  void Awake() override { instance_ = static_cast<T*>(this); }
  void OnDestroy() override {
    if (instance_.get() == static_cast<T*>(this)) instance_ = nullptr;
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace game::ZizuVazUdivaz::Initializer::Modules
