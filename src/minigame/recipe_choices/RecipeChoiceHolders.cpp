/*
 * Connects each recipe's stored picks to the scene lists that show them, mostly as one-line calls
 * to the shared choice helpers. Two kinds of show are mixed here, and the difference matters when
 * a step can run twice: the Select helpers hide the other variants, while the Activate helpers
 * only switch things on and leave earlier ones showing. Where several lists are read with one
 * index, they must be filled in the same order.
 */
#include "minigame/recipe_choices/RecipeChoiceHolders.h"

#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_animation.h"

namespace game {

using namespace RecipeChoices;

namespace {
// The body leaves the physics simulation but its object stays active, so the piece remains in view
// where it came to rest. Nothing here turns the simulation back on.
void Freeze(engine::Rigidbody2D* body) {
  if (body) body->set_simulated(false);
}
void Freeze(const BodyList& bodies) {
  for (const auto& b : bodies) Freeze(b.get());
}
// The cheesecake's shows say which variant they put up.
void SelectLogged(const char* label, const ObjectList& list, int index) {
  // Logged before the list is touched, so an index off the list, which hides every variant, still
  // leaves its number in the log.
  engine::log::Debug(std::string(label) + std::to_string(index));
  SelectByIndex(list, index);
}
}  // namespace

void BobaTeaGameManager::EnableCap() { SelectByIndex(_caps, CapIndex); }
void BobaTeaGameManager::EnableIcing() { SelectByIndex(_icings, IcingIndex); }
void BobaTeaGameManager::EnableStraw() { SelectByIndex(_straws, StrawIndex); }
void BobaTeaGameManager::SetMaskInteraction() {
  // The reverse of the shared EnableMaskInteraction: the dough is drawn only where a sprite mask
  // covers it, not outside the masks.
  if (_doughSR) _doughSR->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
}

// BreadIndex drives the trays, oils, doughs, baked breads, butters and jams alike, so variant n
// must be the same bread in each list: index 2 shows the third tray and later the third dough.
// Only the plate has an index of its own.
void BreadGameManager::EnableTrey() { SelectByIndex(_trays, BreadIndex); }
void BreadGameManager::EnableOil() { SelectByIndex(_oils, BreadIndex); }
void BreadGameManager::EnableDough() { SelectByIndex(_doughs, BreadIndex); }
void BreadGameManager::EnableBaked() { SelectByIndex(_bakedBreads, BreadIndex); }
void BreadGameManager::EnableButter() { SelectByIndex(_butters, BreadIndex); }
void BreadGameManager::EnableJam() { SelectByIndex(_jams, BreadIndex); }
void BreadGameManager::EnablePlate() { SelectByIndex(_plates, PlateIndex); }

void BurgerGameManager::EnableTikki() { SelectByIndex(_patties, TikkiIndex); }
void BurgerGameManager::EnableChesse() { SelectByIndex(_cheeses, CheeseIndex); }
void BurgerGameManager::EnableBun() { SelectByIndex(_buns, BunIndex); }

void ChesseCakeGameManager::EnableMold() { SelectLogged("Mold index: ", Mold, MoldIndex); }
void ChesseCakeGameManager::EnableBattre() { SelectLogged("Battre index: ", Battre, BattreIndex); }
void ChesseCakeGameManager::EnableChesseSpread() { SelectLogged("Cheese spread index: ", ChesseSpread, ChesseSpreadIndex); }
void ChesseCakeGameManager::EnableSyrup() { SelectLogged("Syrup index: ", Syrup, SyrupIndex); }
void ChesseCakeGameManager::EnableDecorationFruit() {
  SelectLogged("Decoration fruit index: ", DecorationFruit, DecorationFruitIndex);
}
void ChesseCakeGameManager::EnableToppingSpread() {
  engine::log::Debug("Topping spread index: " + std::to_string(SryupMoldIndex));
  // One index is applied to all three flavours, so with index 1 the second spread of each list
  // becomes active. This step does not choose between the flavours; it only matches the spread to
  // the mold variant.
  for (const ObjectList* list : {&ToppingSpreadChocolate, &ToppingSpreadCarmel, &ToppingSpreadStrawberry})
    SelectByIndex(*list, SryupMoldIndex);
}
// Reads MoldIndex, as EnableMold does, so the tracing games must be listed in the order of the
// molds.
void ChesseCakeGameManager::EnableTrace() { SelectLogged("Trace index: ", _traceGames, MoldIndex); }

void ChickenNuggetsGameManager::Enable_Dip() { SelectByIndex(Dip, DippingIndex); }

// Choosing a shape hides the other shapes, but the dipped cream, cream and gem calls below only
// add: EnableGem with index 0 and then with index 2 leaves both gems showing.
void DonutGameManager::EnableDonut() { SelectByName(_donuts, DonutShapeName); }
void DonutGameManager::EnableDippedCream() { ActivateByIndex(_dippedCreams, DippedCreamIndex); }
void DonutGameManager::EnableCream() { ActivateByIndex(_creams, CreamIndex); }
void DonutGameManager::EnableGem() { ActivateByIndex(_gems, GemIndex); }
void DonutGameManager::EnableGemButton(int index) { OpenButton(_gemButtons, index); }
void DonutGameManager::EnableGemButton(int on, int off) { SwapButtons(_gemButtons, on, off); }

void EcliarGameManager::EnableCream() { SelectLogged("Cream index: ", Cream, CreamIndex); }

void HotdogGameManager::EnablePlate() { SelectByIndex(_plates, PlateIndex); }
void NoodlesGameManager::EnablePlate() { SelectByIndex(_plates, PlateIndex); }
void TacosGameManager::EnablePlate() { SelectByIndex(_plates, PlateIndex); }

void MilkShakeGameManager::EnableBackGlass() {
  for (const auto& g : _backGlasses)
    if (g) engine::log::Debug(g->name());
  // GlassIndex also picks the front glass, the sprite mask and the cream, so those lists must
  // follow the order of the back glasses or the parts of different glasses would be mixed.
  SelectByIndex(_backGlasses, GlassIndex);
}
void MilkShakeGameManager::EnableFrontGlass() { SelectByIndex(_frontGlasses, GlassIndex); }
void MilkShakeGameManager::EnableSpriteMask() { SelectByIndex(_glassMasks, GlassIndex); }
void MilkShakeGameManager::EnableCreamObject() { SelectByIndex(_creams, GlassIndex); }
void MilkShakeGameManager::EnableStrawObject() { SelectByIndex(_straws, StrawIndex); }
void MilkShakeGameManager::EnableForstingObject() { SelectByIndex(_frostings, ForstingIndex); }
void MilkShakeGameManager::EnableSprinklerObject() { SelectByIndex(_sprinklers, SprinklerIndex); }
void MilkShakeGameManager::EnableGem() { ActivateByIndex(_gems, GemIndex); }
void MilkShakeGameManager::EnableGemButton(int index) { OpenButton(_gemButtons, index); }
void MilkShakeGameManager::EnableGemButton(int on, int off) { SwapButtons(_gemButtons, on, off); }
// Almond and Strawberry are lists whose bodies are all frozen together; the sugar and the two
// scoops are single bodies.
void MilkShakeGameManager::DisableAlmond() { Freeze(Almond); }
void MilkShakeGameManager::DisableStrawberry() { Freeze(Strawberry); }
void MilkShakeGameManager::DisableSugar() { Freeze(Sugar.get()); }
void MilkShakeGameManager::DisableFirstScoopIceCream() { Freeze(FirstScoop.get()); }
void MilkShakeGameManager::DisableSecondScoopIceCream() { Freeze(SecondScoop.get()); }

// The pancake's shows only switch on, so picks pile up on the plate and a changed index does not
// remove the earlier piece.
void PancakeGameManager::EnableJuice() { ActivateByIndex(_juices, JuiceIndex); }
void PancakeGameManager::EnableCandy() { ActivateByIndex(_candies, CandyIndex); }
void PancakeGameManager::EnableCream() { ActivateByIndex(_creams, CreamIndex); }
void PancakeGameManager::EnableTopping() { ActivateByIndex(_toppings, ToppingIndex); }
void PancakeGameManager::EnableFruit() { ActivateByIndex(_fruits, FruitIndex); }
void PancakeGameManager::ResetButtonCounter() {
  // Only the count goes back to zero; pieces already switched on stay as they are.
  if (_buttonCounter) _buttonCounter->currValue = 0;
}

void PastaGameManager::EnablePasta() {
  const ObjectList* lists[] = {&_pastaOne, &_pastaTwo, &_pastaThree, &_pastaFour, &_pastaFive, &_pastaSix};
  // PastaIndex counts from 1 while the table counts from 0: 4 becomes 3 and shows _pastaFour. The
  // value 1 and anything outside 2 to 6 fall to entry 0, so a bad index shows _pastaOne instead of
  // reading past the table.
  const int index = PastaIndex >= 2 && PastaIndex <= 6 ? PastaIndex - 1 : 0;
  ActivateAll(*lists[index]);
}
void PastaGameManager::EnablePlate() { SelectByIndex(_plates, PlateIndex); }

void PizzaGameManager::EnableBread() {
  SelectByName(_breads, BreadShapeName);
  // The shape's name is also the id of the cutting animation, so a renamed shape needs the same
  // new name in its record and on the animation.
  if (_cutPizza) engine::TweenAnimation::PlayById(_cutPizza.get(), BreadShapeName);
}

void SandwichGameManager::EnableBread() { SelectByName(_breads, BreadShapeName); }
void SandwichGameManager::EnableCheese() { SelectByIndex(_cheese, CheeseIndex); }

void StrawberryLemonadeManager::ActiveCurrentGlass() {
  SelectByIndex(juiceGlass, JuiceGlassIndex);
  // The glass index picks the flavour sprite too, so both lists share one order. An index off the
  // lists hides every glass, yet leaves the flavour's sprite unchanged.
  ShowSprite(juiceFlaverObj.get(), juiceFlaver, JuiceGlassIndex);
}
// The umbrella, fruit and straw each have one renderer whose sprite is swapped, so there is no
// other variant to hide.
void StrawberryLemonadeManager::ActiveCurrentUmbrella() { ShowSprite(umbrellaSprite.get(), umbrellas, umbrellaIndex); }
void StrawberryLemonadeManager::ActiveCurrentFruit() { ShowSprite(fruitSprite.get(), fruits, fruitIndex); }
void StrawberryLemonadeManager::ActiveCurrentStraw() { ShowSprite(StrawSprite.get(), Straws, strawIndex); }

void WaffleGameManager::EnableWaffle() {
  const std::pair<const char*, const ObjectList*> lists[] = {{"PurpleWaffle", &_purpleWaffles},
                                                             {"YellowWaffle", &_yellowWaffles},
                                                             {"PinkWaffle", &_pinkWaffles},
                                                             {"BlueWaffle", &_blueWaffles},
                                                             {"BrownWaffle", &_brownWaffles}};
  for (const auto& [name, list] : lists)
    if (Waffle == name) return ActivateAll(*list);
  // Reached only when no name matched exactly. The fallback is the yellow waffle, not the table's
  // first entry, so reordering the table does not change it.
  engine::log::Error("Invalid Waffle");
  ActivateAll(_yellowWaffles);
}
void WaffleGameManager::EnableJuice() { SelectByIndex(_juices, JuiceIndex); }
void WaffleGameManager::EnableCream() { SelectByIndex(_creams, CreamIndex); }
void WaffleGameManager::EnableFruit() { SelectByIndex(_fruits, FruitIndex); }
// A null swatch keeps the syrup colour already stored; the renderers change only when
// ApplySyrupColor runs.
void WaffleGameManager::SetSyrupColor(engine::SpriteRenderer* swatch) { SyrupColor = ColourOf(swatch, SyrupColor); }
void WaffleGameManager::ApplySyrupColor() { ApplyColour(_syrupRenderers, SyrupColor); }

// Each topping list has its own index, so showing one place never disturbs another, and an index
// off its list clears just that place.
void Decoration::EnableTopping() { SelectByIndex(Topping, ToppingIndex); }
void Decoration::EnableFirstTopping() { SelectByIndex(FirstTopping, FirstIndex); }
void Decoration::EnableSecondTopping() { SelectByIndex(SecondTopping, SecondIndex); }
void Decoration::EnableThirthTopping() { SelectByIndex(ThirthTopping, TirthIndex); }
void Decoration::EnableFourthTopping() { SelectByIndex(FourthTopping, FourthIndex); }
void Decoration::EnableFifthTopping() { SelectByIndex(FifthTopping, FifthIndex); }
void Decoration::EnableSixthTopping() { SelectByIndex(SixthTopping, SixthIndex); }

}  // namespace game
