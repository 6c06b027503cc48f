/*
 * Clamps x only: with a boundary of -2.2, a finger at -4 gives -2.2.
 */
#include "games/popcorn/PopcornScoop.h"

#include <algorithm>

namespace game {

std::optional<engine::Vector2> PopcornScoop::Towards(engine::Vector2 finger) const {
  return engine::Vector2(std::max(finger.x, _leftBoundary), finger.y);
}

}  // namespace game
