/*
 * Keeps a running count as colliders with a Popcorn component enter and leave the trigger, and
 * moves the bag off to the left on request.
 */
#include "games/popcorn/PopcornPaperBagCounter.h"

#include "games/popcorn/BodyMove.h"
#include "games/popcorn/Popcorn.h"

namespace game {

using namespace engine;

void PopcornPaperBagCounter::ResetPaperBag() {
  if (_resetting) return;
  _resetting = true;
  MoveBodyTowards(_paperBagRigidBody.get(), {-10.0f, -4.3f});
}

void PopcornPaperBagCounter::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->GetComponent<Popcorn>()) return;
  _popcornCount += 1;
  if (!_full && _popcornCount >= _maxPopcorn) {
    // Stays set, so a piece that leaves and returns can't fire OnFull again.
    _full = true;
    OnFull.Invoke();
  }
}

void PopcornPaperBagCounter::OnTriggerExit2D(Collider2D* other) {
  if (!other || !other->GetComponent<Popcorn>()) return;
  _popcornCount -= 1;
}

}  // namespace game
