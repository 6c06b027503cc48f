#pragma once
// The glue of the pizza game's steps: what a step's mechanic reports becomes sounds, dabs of
// sauce, the finish button and the end of the mini-game.
#include <optional>
#include <vector>

#include "minigame/bakery/CheeseGame.h"
#include "minigame/bakery/DecorationGame.h"
#include "minigame/bakery/SauceGame.h"
#include "minigame/bakery/SaveLoadSprite.h"
#include "minigame/cooking/CookingSoundsHandler.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
#include "engine/core/core.h"

namespace game::PizzaStore {

// The pictures one pizza is made of in a run: the cheese and the toppings layers are saved under
// these names and shown again by the later steps.
inline constexpr const char* kCheeseFile = "pizza_cheese.png";
inline constexpr const char* kToppingsFile = "pizza_toppings.png";

class PizzaStep : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  engine::Ref<CookingSoundsHandler> _sounds;
  // The pizza: a press that starts off it is a wrong move.
  engine::Vector2 _pizzaCentre{0, 0};
  float _pizzaRadius = 3.3f;

  void Sound(const char* name);
  void Finish(float delay);
  bool Finished() const { return _finished; }
  void Update() override;

 private:
  bool _finished = false;
};

// Sauce: each used-up spot shows a dab and pops; the whole layer shows at the end.
class SauceStep : public PizzaStep {
 public:
  engine::Ref<Cooking::SauceGame> _game;
  void Start() override;
  std::optional<Common::Scripts::IdleHint::Gesture> Hint() const;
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
  std::optional<Common::Scripts::IdleHint::Gesture> Hint() const;
};

// Toppings: the cheese made before is shown, the palette throws toppings; after a few the done
// button shows, which saves the toppings layer.
class ToppingsStep : public PizzaStep {
 public:
  static constexpr int kToppingsForDone = 4;
  engine::Ref<Bakery::DecorationSpawner> _spawner;
  engine::Ref<Bakery::SaveLoadSprite> _cheese, _save;
  engine::Ref<engine::GameObject> _doneButton, _palette;
  void Start() override;
  void OnDisable() override;
  void OnDoneTapped();
  int Stamped() const { return _stamped; }
  std::optional<Common::Scripts::IdleHint::Gesture> Hint() const;

 private:
  int _stamped = 0;
};

// Served: the saved layers on the finished pizza, then the end.
class ServedStep : public PizzaStep {
 public:
  std::vector<engine::Ref<Bakery::SaveLoadSprite>> _layers;
  void Start() override;
};

}  // namespace game::PizzaStore
