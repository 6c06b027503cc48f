#pragma once
// The paper bag: held by a press on it, it follows the finger to catch the popcorn, unless it is
// being sent away.
#include "games/popcorn/BodyMove.h"
#include "games/popcorn/PopcornPaperBagCounter.h"

namespace game {

class PopcornPaperBag : public HeldBody {
 public:
  engine::Ref<engine::Rigidbody2D> _paperBagRigidbody;
  engine::Ref<PopcornPaperBagCounter> _popcornPaperBagCounter;

 protected:
  engine::Rigidbody2D* Body() const override { return _paperBagRigidbody.get(); }
  std::optional<engine::Vector2> Towards(engine::Vector2 finger) const override;
};

}  // namespace game
