#pragma once
// Little motions that answer a child's move: a ring that spreads where a tap missed, and a copy
// of a picture that hops away and shrinks where something was won.
#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

// A hidden ring on a new child "Ripple" of `parent`, `size` world units across.
engine::SpriteRenderer* BuildRipple(engine::Transform* parent, float size, int order);
// Shows the ring at `at` (its z kept), spreading and fading out, again from the start if it was
// still playing.
void PlayRipple(engine::SpriteRenderer* ripple, engine::Vector3 at);
// A copy of `picture` under `parent` at `at`, drawn `orderAbove` in front of it, that rises
// `rise` and shrinks to nothing over `seconds`, then is gone.
void HopAway(engine::Transform* parent, const engine::SpriteRenderer* picture, engine::Vector3 at, engine::Vector3 scale,
             int orderAbove, float rise, float seconds);

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
