/*
 * Builds the four steps of the juice recipe as object trees: choosing and cutting the fruit,
 * blending, decorating and serving. Each step gets its own JuiceGameManager, filled with that
 * step's copies of the glasses, slices and juice renderers, while the child's picks live in that
 * class's static members and so carry over from step to step. The lists are tied together by
 * index: a button's place in its row is the number stored as the pick, and that number selects the
 * object to show. The builders only lay things out and switch off what must appear later; the step
 * classes run the play.
 */
#include <string>
#include <vector>

#include "games/fruit_juice/FruitJuiceSteps.h"
#include "minigame/recipe/MoreStages.h"
#include "minigame/recipe/RecipeSequence.h"
#include "minigame/recipe/SceneParts.h"
#include "engine/render/renderer.h"

namespace game::FruitJuice {

using namespace engine;
using namespace RecipeKit;

namespace {

// In fruit order.
const char* const kFruitKeys[] = {"ingredient.pineapple", "ingredient.watermelon", "ingredient.orange", "ingredient.grapes",
                                  "ingredient.berries"};
// Runs parallel to kFruitKeys, kSliceKeys and kJuiceColours: index 2 is the orange in all four. A
// reordered or added fruit has to change in each of them, in the slice lists, and in the loops
// that count to 5.
const char* const kFruitNames[] = {"Pineapple", "Watermelon", "Orange", "Grape", "Strawberry"};
const char* const kSliceKeys[] = {"fruit_juice.slice_pineapple", "fruit_juice.slice_watermelon", "fruit_juice.slice_orange",
                                  "fruit_juice.slice_grape", "fruit_juice.slice_strawberry"};
const Color kJuiceColours[] = {Color(1.0f, 0.85f, 0.25f, 1), Color(0.96f, 0.33f, 0.42f, 1), Color(1.0f, 0.6f, 0.15f, 1),
                               Color(0.58f, 0.3f, 0.75f, 1), Color(0.93f, 0.2f, 0.33f, 1)};
// Both the glass index and the art suffix: entry 0 leads to fruit_juice.glass_tall_back,
// fruit_juice.juice_tall and fruit_juice.glass_tall_front.
const char* const kGlasses[] = {"tall", "round", "mug"};
const char* const kStraws[] = {"red", "striped", "green"};
const char* const kUmbrellas[] = {"pink", "blue", "yellow"};
// The decoration fruit on the rim, in pick order.
const int kRimFruits[] = {2, 4, 0};
// Every part of the drink is drawn on one page this tall.
constexpr float kDrinkHeight = 4.2f;

// Creates a step together with its choice holder and the sounds the steps play by name. HolderStep
// hands the holder back through the pointer, which is read right after the call, so holder must
// not be null.
template <class S>
S* NewStep(const char* name, Transform* sequence, JuiceGameManager** holder) {
  auto* step = HolderStep<S>(name, sequence, {"Pop", "Pour", "Whoosh", "Ding", "Chop"}, holder);
  step->_audioClipDictionary.Add("Mixer", AudioClip::Load("Audio/Cooking/mixer_loop"));
  JuiceGameManager* h = *holder;
  // The picked fruit's picture is moved under this transform for its flight.
  h->_canvasTransform = step->transform();
  // Pushed in fruit order, because the holder looks the colour up by the selected fruit's number.
  for (const Color& c : kJuiceColours) h->_juiceColors.push_back(c);
  return step;
}

// The slices of every fruit at `at`, all hidden; the holder shows the picked fruit's.
void Slices(JuiceGameManager* h, Transform* parent, Vector2 at, float size) {
  // In fruit order, so lists[f] receives the pictures made from kSliceKeys[f].
  RecipeChoices::ObjectList* lists[] = {&h->_pineappleSlices, &h->_watermelonSlices, &h->_orangeSlices, &h->_grapeSlices,
                                        &h->_strawberrySlices};
  // Offsets grow with the slice size, so the group keeps its shape. At size 1.5 the three slices
  // sit at (-0.825, 0), (0.075, 0.3) and (0.9, -0.075) from the centre.
  const Vector2 places[] = {{-size * 0.55f, 0}, {size * 0.05f, size * 0.2f}, {size * 0.6f, -size * 0.05f}};
  for (int f = 0; f < 5; ++f)
    for (int i = 0; i < 3; ++i) {
      auto* s = Picture(std::string(kFruitNames[f]) + "Slice" + std::to_string(i + 1), parent, kSliceKeys[f], size,
                        at + places[i], Item + 2 + i);
      s->SetActive(false);
      lists[f]->emplace_back(s);
    }
}

// The drink: every glass, straw, rim fruit and umbrella, hidden until the holder shows its pick;
// the juice of each glass takes the fruit's colour.
GameObject* Drink(JuiceGameManager* h, Transform* parent, Vector2 at, bool withParts) {
  auto* g = GameObject::Create("Drink", parent);
  g->transform()->set_localPosition({at, 0});
  // The group makes the small orders inside count only within the drink. From back to front they
  // are glass back 1, juice 2, straw 3, glass front 4, rim fruit 5 and umbrella 6, which puts the
  // straw inside the glass.
  g->AddComponent<SortingGroup>()->sortingOrder = Item;
  for (int i = 0; i < 3; ++i) {
    const std::string base = std::string("fruit_juice.glass_") + kGlasses[i];
    auto* glass = GameObject::Create(std::string("Glass") + kGlasses[i], g->transform());
    Picture("Back", glass->transform(), base + "_back", kDrinkHeight, {0, 0}, 1);
    // The juice grows from the glass's bottom: its picture hangs from a pivot there.
    auto* juice = GameObject::Create("Juice", glass->transform());
    // The pivot goes down by 2.1 and the picture back up by 2.1, so the juice lines up with the
    // glass pages at full scale, while scaling the pivot's y moves just the surface.
    juice->transform()->set_localPosition({0, -kDrinkHeight / 2, 0});
    auto* picture = Picture("Picture", juice->transform(), std::string("fruit_juice.juice_") + kGlasses[i], kDrinkHeight,
                            {0, kDrinkHeight / 2}, 2);
    // Registered so that EnableFruitSlices can tint it with the fruit's colour.
    h->_juiceSpriteRenderers.emplace_back(picture->GetComponent<SpriteRenderer>());
    Picture("Front", glass->transform(), base + "_front", kDrinkHeight, {0, 0}, 4);
    glass->SetActive(false);
    h->_glassObjects.emplace_back(glass);
  }
  // The blend step needs bare glasses, so its holder's straw, rim fruit and umbrella lists stay
  // empty.
  if (!withParts) return g;
  // World units per pixel of a drink page 320 pixels tall: 4.2 / 320 = 0.013125. The rim fruit's
  // offset of 50 by 62 pixels thus becomes about 0.66 by 0.81.
  const float px = kDrinkHeight / 320.0f;
  for (int i = 0; i < 3; ++i) {
    auto* straw = Picture(std::string("Straw") + kStraws[i], g->transform(), std::string("fruit_juice.straw_") + kStraws[i],
                          kDrinkHeight, {0, 0}, 3);
    straw->SetActive(false);
    h->_strawObjects.emplace_back(straw);
    auto* rim = Picture(std::string("RimFruit") + kFruitNames[kRimFruits[i]], g->transform(), kSliceKeys[kRimFruits[i]], 1.1f,
                        {50 * px, 62 * px}, 5);
    rim->SetActive(false);
    // Stored by pick, not by fruit number: entry 1 is the strawberry, since kRimFruits[1] is 4.
    h->_fruitObjects.emplace_back(rim);
    auto* umbrella = Picture(std::string("Umbrella") + kUmbrellas[i], g->transform(),
                             std::string("fruit_juice.umbrella_") + kUmbrellas[i], kDrinkHeight, {0, 0}, 6);
    umbrella->SetActive(false);
    h->_umbrellaObjects.emplace_back(umbrella);
  }
  return g;
}

// A row of choice buttons centred on x = 3.6, right of the drink. Three keys give left = -2.6 +
// 3.6 = 1.0, so the buttons stand at 1.0, 3.6 and 6.2. The result keeps the order of the keys,
// which makes a button's index the pick; no keys give an empty row.
std::vector<Ref<Transform>> Row(const std::string& name, Transform* parent, const std::vector<std::string>& keys, float y,
                                float fill) {
  std::vector<Ref<Transform>> out;
  const float gap = 2.6f, left = -gap * static_cast<float>(keys.size() - 1) / 2 + 3.6f;
  for (size_t i = 0; i < keys.size(); ++i)
    out.emplace_back(ChoiceButton(name + std::to_string(i + 1), parent, keys[i], {left + gap * static_cast<float>(i), y}, 2.0f, fill));
  return out;
}

// Lays out the five fruit buttons at x from -6.4 to 6.4 in steps of 3.2, and the board below them.
// Whole fruits, slices and cuts share the board's middle, so one can take the other's place as the
// step goes on.
void BuildFruitChoice(Transform* sequence) {
  JuiceGameManager* h = nullptr;
  auto* step = NewStep<FruitChoiceStep>("FruitChoice", sequence, &h);
  Transform* r = step->transform();
  for (int f = 0; f < 5; ++f)
    step->_fruitButtons.emplace_back(ChoiceButton(kFruitNames[f], r, kFruitKeys[f], {-6.4f + 3.2f * static_cast<float>(f), 2.2f}, 2.4f));
  Picture("Board", r, "utensil.board", 3.4f, {0, -2.4f}, Table);
  for (int f = 0; f < 5; ++f) {
    auto* whole = Picture(std::string("Whole") + kFruitNames[f], r, kFruitKeys[f], 2.6f, {0, -1.9f}, Item);
    // Inactive until the picked fruit's picture has flown off; the step then selects one by the
    // fruit's number.
    whole->SetActive(false);
    step->_wholeFruits.emplace_back(whole);
  }
  Slices(h, r, {0, -2.0f}, 1.5f);
  // The two cuts cross the same centre at different angles, and the step traces them one after the
  // other.
  step->_firstCut = TracingGame("FirstCut", r, "PieLine", {0, -1.9f}, -90, 0.7f, "utensil.knife", "fruit_juice.slice_orange");
  step->_secondCut = TracingGame("SecondCut", r, "PieLine", {0, -1.9f}, 180, 0.7f, "utensil.knife", "fruit_juice.slice_orange");
}

void BuildBlend(Transform* sequence) {
  JuiceGameManager* h = nullptr;
  auto* step = NewStep<BlendStep>("Blend", sequence, &h);
  Transform* r = step->transform();
  // The slices on their board, taken to the blender together.
  auto* board = Picture("Board", r, "utensil.board", 2.6f, {-5.6f, -2.7f}, Table);
  MakeDragItem(board, {4.0f, 2.2f}, {{4.1f, 2.2f, 0}, {0, 0, -30}, {0.8f, 0.8f, 1}});
  // Children of the board, so dragging or shrinking the board takes the slices along.
  Slices(h, board->transform(), {0, 0.35f}, 1.1f);
  step->_slices = board->transform();
  // The blender: jar, juice (risen from the jar's bottom), front; its button beside it.
  constexpr float kBlender = 4.6f;
  // The jar's bottom is at pixel row 164 of a 256-pixel page whose middle is row 128: 4.6 * -36 /
  // 256 is about -0.65, below the blender's centre.
  const float jarBottom = kBlender * (128.0f - 164.0f) / 256.0f;
  auto* blender = GameObject::Create("Blender", r);
  blender->transform()->set_localPosition({4.5f, -1.0f, 0});
  blender->AddComponent<SortingGroup>()->sortingOrder = Item;
  // A renderer without a picture: the blender's place in the touch order, over the board.
  blender->AddComponent<SpriteRenderer>()->sortingOrder = Item;
  Picture("Back", blender->transform(), "fruit_juice.blender_back", kBlender, {0, 0}, 1);
  auto* jarJuice = GameObject::Create("JarJuice", blender->transform());
  jarJuice->transform()->set_localPosition({0, jarBottom, 0});
  // Lifted by as much as the pivot was lowered, so the juice fits the jar pictures while its scale
  // works from the jar's bottom.
  auto* jarPicture = Picture("Picture", jarJuice->transform(), "fruit_juice.blender_juice", kBlender, {0, -jarBottom}, 2);
  // The jar's juice joins the same list as the glasses' juice, so one call colours both.
  h->_juiceSpriteRenderers.emplace_back(jarPicture->GetComponent<SpriteRenderer>());
  jarJuice->SetActive(false);
  step->_jarJuice = jarJuice->transform();
  Picture("Front", blender->transform(), "fruit_juice.blender_front", kBlender, {0, 0}, 3);
  MakeDragItem(blender, {3.2f, 4.4f}, {{-0.4f, 1.3f, 0}, {0, 0, 60}, {0.8f, 0.8f, 1}});
  auto* jar = GameObject::Create("Jar", blender->transform());
  // The step's drag of the slices names this target, so the two strings must match.
  Target(jar, {3.0f, 2.8f}, "Blender", {0, 0.8f});
  step->_blender = blender->transform();
  // Placed 80 page pixels below the blender's centre: -1.0 - 4.6 * 80 / 256 = -2.4375. It hangs
  // from the step rather than the blender, so it does not follow when the blender is dragged.
  auto* button = Picture("BlenderButton", r, "fruit_juice.blender_button", 0.8f, {4.5f, -1.0f - kBlender * 80 / 256}, Front);
  MakeTappable(button, {1.1f, 1.1f});
  step->_blenderButton = button->transform();
  // The glass the juice is poured into; its juice waits for the pour.
  auto* drink = Drink(h, r, {-1.8f, -2.0f}, false);
  // The name matches the drag of the blender in BlendStep.
  Target(drink, {2.6f, 4.0f}, "Glass");
  for (const auto& glass : h->_glassObjects) {
    // Found by the name Drink gives the pivot; renaming it there would break this lookup.
    Transform* juice = glass->transform()->Find("Juice");
    // Switched off on its own, so picking a glass shows it empty. Rise switches it on again at the
    // pour.
    juice->gameObject()->SetActive(false);
    step->_glassJuices.emplace_back(juice);
  }
  std::vector<std::string> keys;
  // The buttons use the front pictures in kGlasses order, the order in which Drink fills
  // _glassObjects.
  for (const char* g : kGlasses) keys.push_back(std::string("fruit_juice.glass_") + g + "_front");
  step->_glassButtons = Row("GlassChoice", r, keys, 2.6f, 1.0f);
}

// Sets out the full drink on the left and three rows of buttons on the right. The rows share the
// same places, because the step offers straw, fruit and umbrella in turn.
void BuildDecorate(Transform* sequence) {
  JuiceGameManager* h = nullptr;
  auto* step = NewStep<DecorateStep>("Decorate", sequence, &h);
  Transform* r = step->transform();
  Drink(h, r, {-3.2f, -1.4f}, true);
  std::vector<std::string> straws, fruits, umbrellas;
  for (const char* s : kStraws) straws.push_back(std::string("fruit_juice.straw_") + s);
  // Goes through kRimFruits just as Drink does, so button i and rim fruit i show the same fruit.
  for (int f : kRimFruits) fruits.push_back(kSliceKeys[f]);
  for (const char* u : kUmbrellas) umbrellas.push_back(std::string("fruit_juice.umbrella_") + u);
  step->_strawButtons = Row("StrawChoice", r, straws, 0.6f, 1.0f);
  step->_fruitButtons = Row("FruitChoice", r, fruits, 0.6f, 0.72f);
  step->_umbrellaButtons = Row("UmbrellaChoice", r, umbrellas, 0.6f, 1.1f);
}

// The finished drink is built anew with all its parts switched off; ServedStep turns on the ones
// picked earlier. The slices beside it are also shown from the fruit picked in the first step.
void BuildServed(Transform* sequence) {
  JuiceGameManager* h = nullptr;
  auto* step = NewStep<ServedStep>("Served", sequence, &h);
  Transform* r = step->transform();
  Picture("Chef", r, "character.chef", 5.0f, {-5.2f, -1.2f}, Table);
  Picture("Plate", r, "utensil.plate", 1.8f, {1.8f, -3.4f}, Table);
  Drink(h, r, {1.0f, -1.2f}, true);
  Slices(h, r, {3.6f, -3.1f}, 1.0f);
  step->_stars = StarRing(r, {1.0f, 0.2f}, {2.6f, 2.2f});
}

}  // namespace

// The steps are added in recipe order, since each later one reads picks made before it: blending
// needs the fruit, decorating the fruit and glass, serving all of them.
void BuildFruitJuiceScene(Scene&) {
  BuildSequence("FruitJuiceSequence", [](Transform* t) {
    BuildFruitChoice(t);
    BuildBlend(t);
    BuildDecorate(t);
    BuildServed(t);
  });
}

}  // namespace game::FruitJuice
