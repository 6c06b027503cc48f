#pragma once
// Showing one piece among its variants: the sprite renderers of a parent and its active
// descendants in hierarchy order, the one at `pick` shown and every other hidden.
#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game::CounterSlots {

// The renderer shown, or null when `pick` is beyond them (then all are hidden).
engine::SpriteRenderer* ShowVariant(engine::Transform* parent, int pick);

// Each child k of `group` active exactly when k equals `index`.
void SelectChild(engine::Transform* group, int index);

// Activates child `index` of `parent`; nothing for a number that is not a child.
engine::GameObject* ActivateChild(engine::Transform* parent, int index);

}  // namespace game::CounterSlots
