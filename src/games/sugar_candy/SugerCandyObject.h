#pragma once
// One candy stick: the stick and ribbon pictures, the mark candies fall from and its candy
// slots from bottom to top (their number is how many candies the stick holds).
#include <vector>

#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class SugerCandyObject : public engine::Behaviour {
 public:
  struct FinalFruit {
    // The candy as it was dropped.
    engine::Ref<engine::SpriteRenderer> candyObject;
    // The same candy shown as fruit in the final view.
    engine::Ref<engine::SpriteRenderer> mainSprite;
  };

  engine::Ref<engine::SpriteRenderer> stick;
  engine::Ref<engine::SpriteRenderer> ribbon;
  engine::Ref<engine::Transform> fruitSpawnPos;
  std::vector<FinalFruit> finalFruit;
};

}  // namespace game
