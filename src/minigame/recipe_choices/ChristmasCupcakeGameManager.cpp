/*
 * Keeps the cupcake's picks in static fields, which every instance shares, and shows them on the
 * lists that each instance holds. Storing and showing are separate calls: a changed colour or
 * index is not seen until the matching Apply or Enable call runs.
 */
#include "minigame/recipe_choices/ChristmasCupcakeGameManager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game {

using namespace RecipeChoices;

// The present colour is its own fallback, so a null swatch leaves the earlier pick alone.
void ChristmasCupcakeGameManager::SetJuiceColor(engine::SpriteRenderer* swatch) { JuiceColor = ColourOf(swatch, JuiceColor); }
void ChristmasCupcakeGameManager::ApplyJuiceColor() { ApplyColour(_juiceSpriteRenderers, JuiceColor); }
void ChristmasCupcakeGameManager::SetLiquidColor(engine::SpriteRenderer* swatch) {
  LiquidColor = ColourOf(swatch, LiquidColor);
}
void ChristmasCupcakeGameManager::ApplyLiquidColor() { ApplyColour(_liquidSpriteRenderers, LiquidColor); }
void ChristmasCupcakeGameManager::EnableCream() { SelectByIndex(_creams, CreamIndex); }
void ChristmasCupcakeGameManager::EnableTopping() { SelectByIndex(_toppings, ToppingIndex); }

void ChristmasCupcakeGameManager::EnableGems() {
  SelectByIndex(_firstGems, GemOneIndex);
  SelectByIndex(_secondGems, GemTwoIndex);
  SelectByIndex(_thirdGems, GemThreeIndex);
}

void ChristmasCupcakeGameManager::PlaySprinkleGemsAnimation(MavoBase::Core::Scripts::EventSequence* sequence) {
  if (!sequence || !_gemsDropCounter) return;
  // The counter must have counted the drop before this runs: a value of 1 plays entry 0, while 0
  // gives -1 and is turned away below.
  const int entry = _gemsDropCounter->currValue - 1;
  // Before the first drop, or past the sprinkles the scene has: nothing to play.
  if (entry < 0 || static_cast<size_t>(entry) >= sequence->events.size()) {
    engine::log::Warning("ChristmasCupcakeGameManager: no sprinkle for gem drop " + std::to_string(entry + 1));
    return;
  }
  sequence->InvokeAtIndex(entry);
}

void ChristmasCupcakeGameManager::SetRandomCupcakeSpriteIndex() {
  // The draw is stored rather than shown, so later steps can repeat the same picture without
  // drawing again; with no sprites, ShowSprite leaves the renderer as it is.
  CupcakeSpriteIndex = engine::Random::Range(0, static_cast<int>(_cupcakeSprites.size()));
}

void ChristmasCupcakeGameManager::ApplyRandomCupcakeSprite() {
  ShowSprite(_cupcakeSpriteRenderer.get(), _cupcakeSprites, CupcakeSpriteIndex);
}

}  // namespace game
