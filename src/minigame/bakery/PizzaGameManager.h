#pragma once
// Shows the pizza chosen earlier in the sequence: one group of layers per pizza.
#include <vector>

#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game::PizzaStore {

class PizzaGameManager : public engine::Behaviour {
 public:
  struct PizzaSpriteRenderers {
    std::vector<engine::Ref<engine::SpriteRenderer>> SpriteRenderers;
  };
  // The pizza chosen earlier; kept for the rest of the run.
  static int SelectedPizza;

  std::vector<PizzaSpriteRenderers> _pizzaSpriteRenderersArray;
  engine::Event<int> OnInitialize;

  void DisableSprites();
  void EnableSprites();
  void Start() override;
};

}  // namespace game::PizzaStore
