#pragma once
// The choice holders of the recipes whose picks are shown by plain selection: each pick a
// static field (it lasts from one step to the next and to the end of the run, never saved),
// written by the choice buttons' events; each step that shows a pick carries its own holder
// with its own lists of variants, in choice order.
#include <string>
#include <vector>

#include "minigame/recipe_choices/ChoiceShows.h"
#include "minigame/touch/Counter.h"
#include "engine/physics2d/rigidbody2d.h"

namespace game {

using RecipeChoices::ObjectList;
using RecipeChoices::RendererList;
using RecipeChoices::SpriteList;
using BodyList = std::vector<engine::Ref<engine::Rigidbody2D>>;

class BobaTeaGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline int CapIndex = 3;
  static inline int IcingIndex = 1;
  static inline int StrawIndex = 2;
  engine::Ref<engine::SpriteRenderer> _doughSR;
  ObjectList _caps, _icings, _straws;

  void EnableCap();
  void EnableIcing();
  void EnableStraw();
  // The dough is drawn only inside the sprite masks.
  void SetMaskInteraction();
};

class BreadGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline int BreadIndex = 0;
  static inline int PlateIndex = 0;
  ObjectList _trays, _oils, _doughs, _bakedBreads, _butters, _jams, _plates;

  void EnableTrey();
  void EnableOil();
  void EnableDough();
  void EnableBaked();
  void EnableButter();
  void EnableJam();
  void EnablePlate();
};

class BurgerGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline int TikkiIndex = 0;
  static inline int CheeseIndex = 0;
  static inline int BunIndex = 0;
  ObjectList _patties, _cheeses, _buns;

  void EnableTikki();
  void EnableChesse();
  void EnableBun();
};

class ChesseCakeGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline int MoldIndex = 0;
  static inline int BattreIndex = 0;
  static inline int ChesseSpreadIndex = 0;
  static inline int SryupMoldIndex = 0;
  static inline int SyrupIndex = 0;
  static inline int DecorationFruitIndex = 0;
  ObjectList Mold, Battre, ChesseSpread, Syrup, ToppingSpreadCarmel, ToppingSpreadChocolate, ToppingSpreadStrawberry,
      DecorationFruit;
  // One tracing game per mould.
  ObjectList _traceGames;

  void EnableMold();
  void EnableBattre();
  void EnableChesseSpread();
  void EnableSyrup();
  void EnableDecorationFruit();
  // The same syrup-mould pick over the chocolate, caramel and strawberry spreads.
  void EnableToppingSpread();
  void EnableTrace();
};

class ChickenNuggetsGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline int DippingIndex = 0;
  ObjectList Dip;
  void Enable_Dip();
};

class DonutGameManager : public RecipeChoices::ChoiceHolder {
 public:
  using DonutType = RecipeChoices::ShapeRecord;
  static inline std::string DonutShapeName = "Circle";
  static inline int DippedCreamIndex = 0;
  static inline int CreamIndex = 0;
  static inline int GemIndex = 0;
  std::vector<DonutType> _donuts;
  ObjectList _dippedCreams, _creams, _gems;
  RecipeChoices::ButtonList _gemButtons;

  void SetDonutShape(const std::string& name) { DonutShapeName = name; }
  void EnableDonut();
  void EnableDippedCream();
  void EnableCream();
  void EnableGem();
  void EnableGemButton(int index);
  void EnableGemButton(int on, int off);
};

class EcliarGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline int CreamIndex = 0;
  ObjectList Cream;
  void EnableCream();
};

// The recipes whose only pick is the plate.
class HotdogGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline int PlateIndex = 0;
  ObjectList _plates;
  void EnablePlate();
};

class NoodlesGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline int PlateIndex = 0;
  ObjectList _plates;
  void EnablePlate();
};

class TacosGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline int PlateIndex = 0;
  ObjectList _plates;
  void EnablePlate();
};

class MilkShakeGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline int GemIndex = 0;
  static inline int GlassIndex = 0;
  static inline int ForstingIndex = 0;
  static inline int SprinklerIndex = 0;
  static inline int StrawIndex = 0;
  // Falling pieces, and single falling objects.
  BodyList Strawberry, Almond;
  engine::Ref<engine::Rigidbody2D> Sugar, FirstScoop, SecondScoop;
  RecipeChoices::ButtonList _gemButtons;
  ObjectList _gems, _backGlasses, _frontGlasses, _glassMasks, _creams, _straws, _frostings, _sprinklers;

  void EnableBackGlass();
  void EnableFrontGlass();
  void EnableSpriteMask();
  void EnableCreamObject();
  void EnableStrawObject();
  void EnableForstingObject();
  void EnableSprinklerObject();
  void EnableGem();
  void EnableGemButton(int index);
  void EnableGemButton(int on, int off);
  // The pieces freeze where they lie.
  void DisableAlmond();
  void DisableStrawberry();
  void DisableSugar();
  void DisableFirstScoopIceCream();
  void DisableSecondScoopIceCream();
};

class PancakeGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline int JuiceIndex = 0;
  static inline int CandyIndex = 0;
  static inline int CreamIndex = 0;
  static inline int ToppingIndex = 0;
  static inline int FruitIndex = 0;
  engine::Ref<MavoBase::GameUtils::Scripts::Counter> _buttonCounter;
  ObjectList _juices, _candies, _creams, _toppings, _fruits;

  void EnableJuice();
  void EnableCandy();
  void EnableCream();
  void EnableTopping();
  void EnableFruit();
  // The counter starts again from 0 without raising its events.
  void ResetButtonCounter();
};

class PastaGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline int PastaIndex = 1;
  static inline int PlateIndex = 0;
  // Pasta lists one to six.
  ObjectList _pastaOne, _pastaTwo, _pastaThree, _pastaFour, _pastaFive, _pastaSix, _plates;

  // Switches on the list of the pick (2 to 6; any other pick is list one).
  void EnablePasta();
  void EnablePlate();
};

class PizzaGameManager : public RecipeChoices::ChoiceHolder {
 public:
  using BreadType = RecipeChoices::ShapeRecord;
  static inline std::string BreadShapeName = "Circle";
  std::vector<BreadType> _breads;
  // Holds one cutting tween per shape, its id the shape's name.
  engine::Ref<engine::GameObject> _cutPizza;

  void SetBreadShape(const std::string& name) { BreadShapeName = name; }
  void EnableBread();
};

class SandwichGameManager : public RecipeChoices::ChoiceHolder {
 public:
  using BreadType = RecipeChoices::ShapeRecord;
  static inline std::string BreadShapeName = "Circle";
  static inline int CheeseIndex = 0;
  std::vector<BreadType> _breads;
  ObjectList _cheese;

  void SetBreadShape(const std::string& name) { BreadShapeName = name; }
  void SetCheeseIndex(int index) { CheeseIndex = index; }
  void EnableBread();
  void EnableCheese();
};

class StrawberryLemonadeManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline int JuiceGlassIndex = 0;
  static inline int umbrellaIndex = 0;
  static inline int fruitIndex = 0;
  static inline int strawIndex = 0;
  ObjectList juiceGlass;
  SpriteList juiceFlaver, umbrellas, fruits, Straws;
  engine::Ref<engine::SpriteRenderer> juiceFlaverObj, umbrellaSprite, fruitSprite, StrawSprite;

  void ActiveCurrentGlass();
  void ActiveCurrentUmbrella();
  void ActiveCurrentFruit();
  void ActiveCurrentStraw();
};

class WaffleGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline engine::Color SyrupColor = engine::Color::white();
  static inline std::string Waffle = "PurpleWaffle";
  static inline int JuiceIndex = 0;
  static inline int CreamIndex = 0;
  static inline int FruitIndex = 0;
  RendererList _syrupRenderers;
  ObjectList _yellowWaffles, _purpleWaffles, _pinkWaffles, _blueWaffles, _brownWaffles;
  ObjectList _juices, _creams, _fruits;

  // Switches on the list of the named waffle; an unknown name logs "Invalid Waffle" and takes
  // the yellow one.
  void EnableWaffle();
  void EnableJuice();
  void EnableCream();
  void EnableFruit();
  void SetSyrupColor(engine::SpriteRenderer* swatch);
  void ApplySyrupColor();
};

// One topping pick and six decoration slots, each with its own pick and list.
class Decoration : public RecipeChoices::ChoiceHolder {
 public:
  static inline int ToppingIndex = 0;
  static inline int FirstIndex = 0;
  static inline int SecondIndex = 0;
  static inline int TirthIndex = 0;
  static inline int FourthIndex = 0;
  static inline int FifthIndex = 0;
  static inline int SixthIndex = 0;
  ObjectList Topping, FirstTopping, SecondTopping, ThirthTopping, FourthTopping, FifthTopping, SixthTopping;

  void EnableTopping();
  void EnableFirstTopping();
  void EnableSecondTopping();
  void EnableThirthTopping();
  void EnableFourthTopping();
  void EnableFifthTopping();
  void EnableSixthTopping();
};

}  // namespace game
