#pragma once
// The glue of the pizza game's steps: what a step's mechanic reports becomes sounds, dabs of
// sauce, the finish button and the end of the mini-game.
#include <optional>
#include <vector>

#include "minigame/bakery/BakeryStep.h"
#include "minigame/bakery/CheeseGame.h"
#include "minigame/bakery/SauceGame.h"
#include "minigame/bakery/SaveLoadSprite.h"
#include "engine/core/core.h"

namespace game::PizzaStore {

// The pictures one pizza is made of in a run: the cheese and the toppings layers are saved under
// these names and shown again by the later steps.
inline constexpr const char* kCheeseFile = "pizza_cheese.png";
inline constexpr const char* kToppingsFile = "pizza_toppings.png";

// A pizza step: the kit's bakery step with the pizza as its work.
using PizzaStep = Bakery::BakeryStep;

// Sauce: each used-up spot shows a dab and pops; the whole layer shows at the end.
class SauceStep : public PizzaStep {
 public:
  engine::Ref<Cooking::SauceGame> _game;
  void Start() override;
  std::optional<Gesture> Hint() const override;
};

// Cheese: the grater's progress; the finish button saves the cheese layer and ends the step.
class CheeseStep : public PizzaStep {
 public:
  engine::Ref<PizzaStore::CheeseGame> _game;
  engine::Ref<Bakery::SaveLoadSprite> _save;
  engine::Ref<engine::GameObject> _finishButton;
  void Awake() override;
  void Start() override;
  void OnFinishTapped();
  std::optional<Gesture> Hint() const override;
};

// Toppings: the cheese made before is shown under the kit's decorating step.
class ToppingsStep : public Bakery::DecoratingStep {
 public:
  engine::Ref<Bakery::SaveLoadSprite> _cheese;
  void Start() override;
};

// Served: the saved layers on the finished pizza, then the end.
class ServedStep : public PizzaStep {
 public:
  std::vector<engine::Ref<Bakery::SaveLoadSprite>> _layers;
  void Start() override;
};

}  // namespace game::PizzaStore
