/*
 * Shows the chosen chips and fruit by looking a stored name up in a small table of lists, and
 * hands the chosen fruit to the slicing spawners by index. The picks are static, so every instance
 * reads the same ones. The fruit is held twice, as Fruit for the shown pictures and as FruitIndex
 * for the thrown template, and nothing here keeps the two in step, so code that stores a pick must
 * set both.
 */
#include "minigame/recipe_choices/PotatoChipsGameManager.h"

#include <utility>

#include "engine/core/log.h"

namespace game {

using namespace RecipeChoices;

void PotatoChipsGameManager::EnableChips() {
  const std::pair<const char*, const ObjectList*> lists[] = {{"Circle", &_circleChips},
                                                             {"ZigzagCircle", &_zigzagCircleChips},
                                                             {"Triangle", &_triangleChips},
                                                             {"Heart", &_heartChips},
                                                             {"ZigzagHeart", &_zigzagHeartChips}};
  // Names must match exactly, including case. The list found is only switched on, so the other
  // shapes must already be off; a match returns at once and skips the fallback below.
  for (const auto& [name, list] : lists)
    if (ChipsType == name) return ActivateAll(*list);
  engine::log::Error("Invalid Chips Type");
  ActivateAll(_circleChips);
}

void PotatoChipsGameManager::EnableFruit() {
  const std::pair<const char*, const ObjectList*> lists[] = {{"Strawberry", &_strawberries},
                                                             {"Mango", &_mangoes},
                                                             {"Pear", &_pears},
                                                             {"Pineapple", &_pineapples},
                                                             {"Orange", &_oranges}};
  for (const auto& [name, list] : lists)
    if (Fruit == name) return ActivateAll(*list);
  engine::log::Error("Invalid Fruit Type");
  ActivateAll(_strawberries);
}

void PotatoChipsGameManager::SetFSFruitTemplate() {
  if (FruitIndex < 0 || static_cast<size_t>(FruitIndex) >= _fruitTemplates.size()) {
    engine::log::Warning("PotatoChipsGameManager: no fruit template " + std::to_string(FruitIndex) +
                         "; the spawners keep their fruit");
    return;
  }
  const engine::Prefab& fruit = _fruitTemplates[static_cast<size_t>(FruitIndex)];
  // Only the front entry is replaced: a spawner with three templates keeps its second and third.
  for (const auto& spawner : _fsFruitSpawners) {
    if (!spawner) continue;
    // A spawner with no fruit at all gets the picked one rather than staying empty.
    if (spawner->fruitTemplates.empty())
      spawner->fruitTemplates.push_back(fruit);
    else
      spawner->fruitTemplates.front() = fruit;
  }
}

void PotatoChipsGameManager::SetJuiceColor(engine::SpriteRenderer* swatch) { JuiceColor = ColourOf(swatch, JuiceColor); }

void PotatoChipsGameManager::ApplyJuiceColor() { ApplyColour(_juiceSpriteRenderers, JuiceColor); }

}  // namespace game
