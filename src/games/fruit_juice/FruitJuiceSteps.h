#pragma once
// Fruit juice: the fruit picked and sliced, the glass picked and the juice blended and poured,
// the drink decorated (straw, fruit on the rim, umbrella), served.
#include <vector>

#include "games/fruit_juice/JuiceGameManager.h"
#include "minigame/recipe/RecipeStep.h"

namespace game::FruitJuice {

using DarazerIzod::Scripts::JuiceGame::JuiceGameManager;
using engine::Ref;
using engine::Transform;

// The base of the juice steps: the step's own choice holder.
class JuiceStep : public RecipeKit::RecipeStep {
 public:
  Ref<JuiceGameManager> _holder;
};

class FruitChoiceStep : public JuiceStep {
 public:
  // In fruit order (pineapple, watermelon, orange, grape, strawberry); each button's picture is
  // its child "Picture", the object that flies off when picked.
  std::vector<Ref<Transform>> _fruitButtons;
  // The whole fruit on the board, one per fruit, and the two cuts across it.
  RecipeChoices::ObjectList _wholeFruits;
  Ref<engine::GameObject> _firstCut, _secondCut;
  void Awake() override;
};

class BlendStep : public JuiceStep {
 public:
  std::vector<Ref<Transform>> _glassButtons;
  Ref<Transform> _slices, _blenderButton, _blender, _jarJuice;
  // The juice of each glass, in glass order; the picked glass's rises at the pour.
  std::vector<Ref<Transform>> _glassJuices;
  void Awake() override;
};

class DecorateStep : public JuiceStep {
 public:
  std::vector<Ref<Transform>> _strawButtons, _fruitButtons, _umbrellaButtons;
  void Awake() override;
};

class ServedStep : public JuiceStep {
 public:
  std::vector<Ref<Transform>> _stars;
  void Awake() override;
};

}  // namespace game::FruitJuice
