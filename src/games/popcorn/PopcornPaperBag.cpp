/*
 * Gives no target while the bag leaves, so a finger can't replace that move.
 */
#include "games/popcorn/PopcornPaperBag.h"

namespace game {

std::optional<engine::Vector2> PopcornPaperBag::Towards(engine::Vector2 finger) const {
  if (_popcornPaperBagCounter && _popcornPaperBagCounter->Resetting()) return std::nullopt;
  return finger;
}

}  // namespace game
