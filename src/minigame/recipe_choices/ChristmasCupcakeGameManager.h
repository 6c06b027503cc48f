#pragma once
// The Christmas cupcake's picks: juice and liquid colours, cream, three gems, topping and a
// random cupcake picture that every later step shows the same; the choice buttons opened in turn.
#include "minigame/MiniGameEvents.h"
#include "minigame/recipe_choices/ChoiceShows.h"
#include "minigame/touch/Counter.h"

namespace game {

class ChristmasCupcakeGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline engine::Color JuiceColor = engine::Color::white();
  static inline int CreamIndex = 0;
  static inline engine::Color LiquidColor = engine::Color::white();
  static inline int GemOneIndex = 0;
  static inline int GemTwoIndex = 0;
  static inline int GemThreeIndex = 0;
  static inline int ToppingIndex = 0;
  static inline int CupcakeSpriteIndex = 0;

  RecipeChoices::RendererList _juiceSpriteRenderers;
  RecipeChoices::ObjectList _creams;
  RecipeChoices::RendererList _liquidSpriteRenderers;
  RecipeChoices::ObjectList _firstGems, _secondGems, _thirdGems, _toppings;
  RecipeChoices::ButtonList _creamButtons, _liquidButtons, _gemButtons, _toppingButtons;
  engine::Ref<engine::SpriteRenderer> _cupcakeSpriteRenderer;
  RecipeChoices::SpriteList _cupcakeSprites;
  engine::Ref<MavoBase::GameUtils::Scripts::Counter> _gemsDropCounter;

  void SetJuiceColor(engine::SpriteRenderer* swatch);
  void ApplyJuiceColor();
  void SetLiquidColor(engine::SpriteRenderer* swatch);
  void ApplyLiquidColor();
  void EnableCream();
  void EnableTopping();
  void EnableGems();
  // The n-th gem drop (counted by the drop counter) plays the n-th sprinkle.
  void PlaySprinkleGemsAnimation(MavoBase::Core::Scripts::EventSequence* sequence);
  void SetRandomCupcakeSpriteIndex();
  void ApplyRandomCupcakeSprite();

  void EnableCreamButton(int index) { RecipeChoices::OpenButton(_creamButtons, index); }
  void EnableCreamButton(int on, int off) { RecipeChoices::SwapButtons(_creamButtons, on, off); }
  void EnableLiquidButton(int index) { RecipeChoices::OpenButton(_liquidButtons, index); }
  void EnableLiquidButton(int on, int off) { RecipeChoices::SwapButtons(_liquidButtons, on, off); }
  void EnableGemButton(int index) { RecipeChoices::OpenButton(_gemButtons, index); }
  void EnableGemButton(int on, int off) { RecipeChoices::SwapButtons(_gemButtons, on, off); }
  void EnableToppingButton(int index) { RecipeChoices::OpenButton(_toppingButtons, index); }
  void EnableToppingButton(int on, int off) { RecipeChoices::SwapButtons(_toppingButtons, on, off); }
};

}  // namespace game
