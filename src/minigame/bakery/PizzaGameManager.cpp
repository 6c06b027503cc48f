/*
 * Switches groups of sprite layers on and off by the static selection, which every instance shares
 * and Start announces through OnInitialize.
 */
#include "minigame/bakery/PizzaGameManager.h"

#include "engine/core/log.h"

namespace game::PizzaStore {

using namespace engine;

int PizzaGameManager::SelectedPizza = 0;

void PizzaGameManager::Start() { OnInitialize.Invoke(SelectedPizza); }

void PizzaGameManager::DisableSprites() {
  for (auto& pizza : _pizzaSpriteRenderersArray)
    for (auto& r : pizza.SpriteRenderers)
      if (r) r->set_enabled(false);
}

// Adds the chosen group without hiding the others, so DisableSprites has to run first when another
// pizza is showing.
void PizzaGameManager::EnableSprites() {
  if (SelectedPizza < 0 || SelectedPizza >= static_cast<int>(_pizzaSpriteRenderersArray.size())) {
    log::Warning("PizzaGameManager: no pizza " + std::to_string(SelectedPizza) + " to show");
    return;
  }
  for (auto& r : _pizzaSpriteRenderersArray[SelectedPizza].SpriteRenderers)
    if (r) r->set_enabled(true);
}

}  // namespace game::PizzaStore
