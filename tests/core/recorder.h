/*
 * Lifecycle calls other than FixedUpdate append "name.Call" to one journal and then run the
 * matching hook if it is set. The journal is shared by the whole process and keeps its entries
 * from test to test until a caller clears it.
 */
#pragma once
// A behaviour that writes every lifecycle call it gets into a shared journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace coretest {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public engine::Behaviour {
 public:
  std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;
  int updates = 0;
  int fixedUpdates = 0;

  void Awake() override { Log("Awake", onAwake); }
  void OnEnable() override { Log("OnEnable", onEnable); }
  void Start() override { Log("Start", onStart); }
  void Update() override {
    ++updates;
    Log("Update", onUpdate);
  }
  void FixedUpdate() override { ++fixedUpdates; }
  void LateUpdate() override { Log("LateUpdate", onLateUpdate); }
  void OnDisable() override { Log("OnDisable", onDisable); }
  void OnDestroy() override { Log("OnDestroy", onDestroy); }

 private:
  // The entry is pushed before the hook runs, so whatever the hook triggers is journalled after
  // the call that caused it.
  void Log(const char* what, const std::function<void(Recorder&)>& hook) {
    Journal().push_back(name() + "." + what);
    if (hook) hook(*this);
  }
};

// Journal entries that start with `prefix`.
inline std::vector<std::string> Entries(const std::string& prefix = "") {
  std::vector<std::string> out;
  for (auto& e : Journal())
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

}  // namespace coretest
