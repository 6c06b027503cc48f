#pragma once
// Stopping "every tween on a transform" must also reach the sequences that move it: the tween
// library's by-target controls only see plain tweens. Sequences the kit makes for a transform
// are recorded here and stopped with its tweens.
#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameUtils::Scripts::TransformTweens {
// Records `sequence` as moving `transform`.
void Track(engine::Transform* transform, const engine::Sequence& sequence);
// Kills the plain tweens on `transform` and the recorded sequences that move it.
void KillAll(engine::Transform* transform);
}  // namespace game::MavoBase::GameUtils::Scripts::TransformTweens
