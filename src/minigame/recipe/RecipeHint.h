#pragma once
// The gesture a recipe step waits for, read from what its scene offers now: a trace to draw,
// a switch to tap, or an item or tool to take to its target.
#include <optional>

#include "engine/core/core.h"
#include "minigame/touch/IdleHint.h"

namespace game::RecipeKit {

// None while nothing under `sequence` takes a touch (a state plays, the step is over).
std::optional<Common::Scripts::IdleHint::Gesture> WaitedGesture(engine::Transform* sequence);

// The hand tutorial over the sequence: shown where the child idles on a step that waits.
void AddIdleHint(engine::GameObject* sequence);

}  // namespace game::RecipeKit
