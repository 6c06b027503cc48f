/*
 * Destroys the piece when it touches _bottomBorder; with none set, it stays.
 */
#include "games/popcorn/Popcorn.h"

namespace game {

using namespace engine;

void Popcorn::OnCollisionEnter2D(const Collision2D& collision) {
  if (_bottomBorder && collision.collider == _bottomBorder.get()) Destroy(gameObject());
}

}  // namespace game
