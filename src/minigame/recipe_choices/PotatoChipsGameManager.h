#pragma once
// The potato chips' picks: the chips' shape and the fruit by name, the fruit the slicing step
// throws, and the juice's colour.
#include <string>
#include <vector>

#include "minigame/recipe_choices/ChoiceShows.h"
#include "templates/fruit_slash/FSFruitSpawner.h"

namespace game {

class PotatoChipsGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline std::string ChipsType = "Circle";
  static inline int FruitIndex = 0;
  static inline std::string Fruit = "Strawberry";
  static inline engine::Color JuiceColor = engine::Color::white();

  RecipeChoices::ObjectList _circleChips, _zigzagCircleChips, _triangleChips, _heartChips, _zigzagHeartChips;
  std::vector<engine::Ref<MavoBase::GameTemplates::FruitSlash::FSFruitSpawner>> _fsFruitSpawners;
  // One fruit template per fruit index.
  std::vector<engine::Prefab> _fruitTemplates;
  RecipeChoices::ObjectList _strawberries, _mangoes, _pineapples, _pears, _oranges;
  RecipeChoices::RendererList _juiceSpriteRenderers;

  // An unknown shape logs "Invalid Chips Type" and shows the circle chips.
  void EnableChips();
  // An unknown fruit logs "Invalid Fruit Type" and shows the strawberries.
  void EnableFruit();
  // Every spawner's first fruit becomes the picked one, so the slicing step throws it.
  void SetFSFruitTemplate();
  void SetJuiceColor(engine::SpriteRenderer* swatch);
  void ApplyJuiceColor();
};

}  // namespace game
