#pragma once
// A falling piece of the catching template: its picture, its collider and the body that makes
// it fall, and which burger piece it is.
#include "templates/collect_food/CollectFoodTypes.h"
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"

namespace game::Scripts::MiniGames::CollectFood {

class SpawnedTopping : public engine::Behaviour {
 public:
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  engine::Ref<engine::Collider2D> _collider;
  engine::Ref<engine::Rigidbody2D> _rigidbody;
  Topping _topping = Topping::None;

  void Awake() override;
  Topping GetTopping() const { return _topping; }
  void SetToppingValue(Topping topping) { _topping = topping; }
  void SetSprite(std::shared_ptr<engine::Sprite> sprite);
  void SetSpriteOrder(int order);
  // Its local y (its world y goes to the debug log).
  float GetYPosition() const;
  // Its collider and its body's simulation on or off.
  void ToggleMovement(bool on);
  void Destroy();
};

}  // namespace game::Scripts::MiniGames::CollectFood
