#pragma once
// The device back key runs the most recent back action, while touch is enabled.
#include <vector>

#include "engine/core/core.h"

namespace game {

class SystemBackNavigator : public engine::PersistentSingleton<SystemBackNavigator> {
 public:
  // Last in, first out; shared by the whole app across scenes.
  static std::vector<engine::Action>& BackActionStack();

  // The same action may be pushed more than once.
  static void RegisterABackAction(engine::Action action);
  // For pop-ups: a screen action pushed while it is open goes under it.
  static void RegisterAnOverlayBackAction(engine::Action action);
  // For a screen that may open under a pop-up: goes under the open overlays, so the key closes
  // what the child sees on top first.
  static void RegisterAScreenBackAction(engine::Action action);
  // Pops the top only when it equals `action` (same target and operation); a screen action
  // may also be the one right under the overlays.
  static void DeregisterBackAction(const engine::Action& action);

  void Update() override;
};

}  // namespace game
