#pragma once
#include <functional>

#include "engine/core/scene.h"

namespace game {
// The app-wide objects of the first scene: the plugin object with its audio handler and two
// sources (music, effects), the back navigator and the touch blocker.
void BuildAppServices(engine::Scene& scene);
// More app-wide objects, built by folders above this one (the pop-ups, for one): each builder
// runs once at the end of BuildAppServices, in the order added. Added from registration.
void AddAppWideBuilder(std::function<void()> builder);
// Fills the hooks through which the mini-game kit reaches the scene switcher, the pop-ups and the
// ads (minigame/ShellHooks.h). Called from the shell's registration; safe to call again.
void InstallShellHooks();
}  // namespace game
