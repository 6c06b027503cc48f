#pragma once
// The fruit juice's picks and its cut: the child picks a fruit, which grows, drops to the middle
// and flies off the top before the slicing begins; while slicing, each stroke's start and end
// are reported. Later steps show the slices of the picked fruit, the juice in its colour and the
// glass, straw, decoration fruit and umbrella picked.
#include <vector>

#include "minigame/recipe_choices/ChoiceShows.h"

namespace game::DarazerIzod::Scripts::JuiceGame {

class JuiceGameManager : public RecipeChoices::ChoiceHolder {
 public:
  enum class Fruit { Pineapple = 0, Watermelon = 1, Orange = 2, Grape = 3, Strawberry = 4 };

  static inline Fruit _selectedFruit = Fruit::Pineapple;
  static inline int GlassIndex = 0;
  static inline int StrawIndex = 0;
  static inline int FruitIndex = 0;
  static inline int UmbrellaIndex = 0;

  static constexpr float GrowScale = 2.5f;
  static constexpr float MoveSeconds = 1.5f;
  static constexpr float PauseSeconds = 1.0f;
  static constexpr float FlyOffY = 10.0f;

  engine::Ref<engine::GameObject> _selectedFruitObject;
  engine::Ref<engine::Transform> _canvasTransform;
  RecipeChoices::ObjectList _pineappleSlices, _grapeSlices, _watermelonSlices, _orangeSlices, _strawberrySlices;
  RecipeChoices::RendererList _juiceSpriteRenderers;
  // By fruit value.
  std::vector<engine::Color> _juiceColors;
  RecipeChoices::ObjectList _glassObjects, _strawObjects, _fruitObjects, _umbrellaObjects;
  engine::Event<> OnSelectedFruitTweenComplete, OnCutBegan, OnCutEnd;

  void SetFruit(int fruit) { _selectedFruit = static_cast<Fruit>(fruit); }
  void SetFruitObject(engine::GameObject* fruit) { _selectedFruitObject = fruit; }
  // The picked fruit grows, drops to the middle and flies off; the cutting starts after it.
  void AnimateSelectedFruit();
  // The picked fruit's slices shown and the juice in its colour.
  void EnableFruitSlices();
  void EnableGlass();
  void EnableStraw();
  void EnableFruit();
  void EnableUmbrella();

  bool cuttingStarted() const { return _cuttingStarted; }
  void Update() override;

 private:
  bool _cuttingStarted = false;
};

}  // namespace game::DarazerIzod::Scripts::JuiceGame
