#pragma once
// French fries: a potato cut into sticks, fried golden and boxed, a sauce picked and squeezed
// over them, a glass of juice poured in layers, all served together.
#include <vector>

#include "minigame/recipe/RecipeStep.h"
#include "minigame/recipe_choices/FrenchFriesGameManager.h"

namespace game::FrenchFries {

using engine::Ref;
using engine::Transform;

class FriesStep : public RecipeKit::RecipeStep {
 public:
  Ref<FrenchFriesGameManager> _holder;
};

class PotatoStep : public FriesStep {
 public:
  Ref<engine::GameObject> _potato, _cut, _sticks;
  void Awake() override;
};

class FryStep : public FriesStep {
 public:
  // The raw sticks dropped into the fryer turn golden there, then fly into the box.
  Ref<Transform> _sticks;
  Ref<engine::GameObject> _golden, _box, _boxFries;
  void Awake() override;
};

class SauceStep : public FriesStep {
 public:
  std::vector<Ref<Transform>> _sauceButtons;
  // The swatch of each button: its colour is the sauce's.
  std::vector<Ref<engine::SpriteRenderer>> _swatches;
  void Awake() override;
};

class DrinkStep : public FriesStep {
 public:
  std::vector<Ref<Transform>> _juiceButtons;
  void Awake() override;
};

class ServedStep : public FriesStep {
 public:
  std::vector<Ref<Transform>> _stars;
  void Awake() override;
};

// Shows the jug and the stream while a layer pours, both in the juice's colour.
class PourStream : public engine::Behaviour {
 public:
  Ref<FrenchFriesGameManager> _holder;
  Ref<engine::GameObject> _jug, _stream;
  void Update() override;
};

}  // namespace game::FrenchFries
