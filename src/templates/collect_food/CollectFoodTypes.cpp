/*
 * Looks up the height a burger piece adds, which BasketHandler::GetNextYPosition adds to the stack
 * height reached so far.
 */
#include "templates/collect_food/CollectFoodTypes.h"

namespace game::Scripts::MiniGames::CollectFood {

float ToppingThickness(Topping topping) {
  switch (topping) {
    case Topping::Leaf: return 0.2f;
    case Topping::Patty: return 0.6f;
    case Topping::Cheese: return 0.2f;
    case Topping::BurgerTop: return 0.5f;
    case Topping::None: break;
  }
  return 0.0f;
}

}  // namespace game::Scripts::MiniGames::CollectFood
