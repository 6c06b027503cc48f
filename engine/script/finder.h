#pragma once
// Finds what a script names: active, visible objects of the loaded scenes by name or hierarchy
// path, and the screen point a finger would touch on them.
#include <string_view>
#include <vector>

#include "engine/core/core.h"

namespace engine::script {

// Where a finger touches the object, in screen pixels (origin lower left): the centre of its UI
// rect, else of its renderer's bounds, else of its 2D collider. False when it has none of these,
// when that centre lies off the screen or behind the camera, or when canvas groups fade it out.
bool TouchPoint(const GameObject* object, Vector2& screen);

// Active objects with a touch point named `name`, in hierarchy order (loaded scenes in load
// order, the persistent scene last; depth first). `name` may be a path "A/B/C": C under B under
// A, anywhere; "/A/B/C" anchors A at a scene root.
std::vector<GameObject*> FindVisible(std::string_view name);

// The object a script means by `name`: of several, the one a tap at its own touch point would
// reach (the topmost hit is it or one of its children), else the first in hierarchy order.
// Null when there is none.
GameObject* Resolve(std::string_view name);

// A frame point (1280x720, origin top left) on the current screen (origin lower left).
Vector2 FrameToScreen(Vector2 framePoint);

}  // namespace engine::script
