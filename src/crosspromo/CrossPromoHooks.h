#pragma once
// What the cross-promotion screens ask of the shell, which stands above them: the device back
// key's stack and the switch to another scene. The shell fills these when it starts; where
// nothing filled one (a test of this folder alone) it does nothing.
#include <functional>
#include <string>

#include "engine/core/core.h"

namespace game::CrossPromo {

struct Hooks {
  static inline std::function<void(engine::Action)> RegisterBackAction;
  static inline std::function<void(const engine::Action&)> DeregisterBackAction;
  static inline std::function<void(const std::string& scene)> SwitchScene;

  static void CallRegisterBackAction(engine::Action a) {
    if (RegisterBackAction) RegisterBackAction(std::move(a));
  }
  static void CallDeregisterBackAction(const engine::Action& a) {
    if (DeregisterBackAction) DeregisterBackAction(a);
  }
  static void CallSwitchScene(const std::string& scene) {
    if (SwitchScene) SwitchScene(scene);
  }
};

}  // namespace game::CrossPromo
