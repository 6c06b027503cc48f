#pragma once
// The smoothie's picks: the fruit (whole lists of it), glass, straw, umbrella and decoration
// fruit, the fruit's colour, and dry fruit dropped into slots that cycle.
#include <vector>

#include "minigame/recipe_choices/ChoiceShows.h"
#include "engine/physics2d/rigidbody2d.h"

namespace game {

class SmoothieGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline int FruitIndex = 3;
  static inline int GlassIndex = 4;
  static inline int StrawIndex = 0;
  static inline int DecorationFruitIndex = 0;
  static inline int UmbrellaIndex = 0;

  RecipeChoices::ObjectList _strawberryObjects, _appleObjects, _bananaObjects, _peachObjects, _berryObjects;
  std::vector<engine::Ref<engine::Rigidbody2D>> _dryFruitRBArray;
  // Its children are the drop slots; in a slot, child i is dry-fruit variant i.
  engine::Ref<engine::Transform> _dryFruitsParent;
  RecipeChoices::ObjectList _glassObjects, _strawObjects, _umbrellaObjects, _decorationFruitObjects;
  std::vector<engine::Color> fruitColor;
  int _counter = 0;
  int _spawnLimit = 3;

  // 1 bananas, 2 apples, 3 peaches, 4 berries; 0 and any other pick the strawberries.
  void EnableFruitObjects();
  void EnableGlass();
  void EnableStraw();
  void EnableUmbrella();
  void EnableDecorationFruit();
  void ChangeSpriteColor(engine::SpriteRenderer* renderer);
  // One drop into the next slot: the variant shown, its pieces put back to fall again, its
  // GameEvent raised.
  void EnableDryFruit(int dryFruitIndex);
  // A piece back at its start, still.
  void ResetDryFruit(engine::Transform* piece);
  void DisableRigidbodies();
};

}  // namespace game
