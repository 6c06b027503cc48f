/*
 * Builds the four steps of the nachos game in order: cutting the tortilla, picking a plate,
 * spreading the toppings and serving. Each step has its own manager and its own copies of the
 * plates, chips and toppings it needs, built hidden and switched on later by the step. What ties
 * the copies together is order: plates, topping kinds and bowls are found by index, so lists
 * filled here must match the order the steps and manager expect.
 */
#include <string>
#include <vector>

#include "games/nachos/NachosSteps.h"
#include "minigame/recipe/MoreStages.h"
#include "minigame/recipe/RecipeSequence.h"
#include "minigame/recipe/SceneParts.h"
#include "engine/physics2d/collider2d.h"
#include "engine/tween/tween_animation.h"

namespace game::Nachos {

using namespace engine;
using namespace RecipeKit;

namespace {

// A plate's place in this list is its number everywhere: the buttons and the plate pictures are
// both made in this order, and the number of the button chosen selects the picture.
const char* const kPlates[] = {"red", "blue", "green"};
// Olive, onion, chilli, parsley is also the order of the renderer lists in Toppings() and of the
// spread functions in ToppingsStep. Reordering one means reordering them all.
const char* const kToppings[] = {"olive", "onion", "chilli", "parsley"};
const char* const kToppingNames[] = {"Olives", "Onions", "Chillies", "Parsley"};
// Where the toppings lie on the pile, relative to the plate's middle.
const Vector2 kToppingPlaces[] = {{-1.3f, 0.6f}, {0.2f, 1.5f}, {1.3f, 0.5f}, {-0.3f, 0.3f}, {0.7f, 1.0f}, {-0.8f, 1.3f}};
const Vector2 kPlateAt{0, -2.5f};

template <class S>
S* NewStep(const char* name, Transform* sequence, NachosGameManager** holder) {
  // The four names cover the sounds the nachos steps play; a step that plays a new one needs it
  // added here.
  return HolderStep<S>(name, sequence, {"Pop", "Chop", "Ding", "Sprinkle"}, holder);
}

// The three plates, hidden until the pick shows one.
void Plates(NachosGameManager* h, Transform* parent) {
  for (const char* p : kPlates) {
    // Raises the first letter to a capital for the object's name: "red" gives "PlateRed". It works
    // for lower-case ASCII names.
    auto* plate = Picture(std::string("Plate") + static_cast<char>(p[0] - 'a' + 'A') + (p + 1), parent,
                          std::string("nachos.plate_") + p, 2.8f, kPlateAt, Table);
    plate->SetActive(false);
    h->_plateList.emplace_back(plate);
  }
}

// The plates and the drop target over them, which takes what goes onto the plate.
void PlatesAndTarget(NachosGameManager* h, Transform* parent) {
  Plates(h, parent);
  auto* target = GameObject::Create("PlateTarget", parent);
  target->transform()->set_localPosition({kPlateAt, 0});
  Target(target, {4.4f, 3.0f}, "Plate");
}

GameObject* ChipsOnPlate(Transform* parent) {
  return Picture("ChipsOnPlate", parent, "nachos.chips_pile", 3.0f, kPlateAt + Vector2(0, 0.9f), Item);
}

// Every topping on the pile, drawn off until its kind is spread.
void Toppings(NachosGameManager* h, Transform* parent) {
  RecipeChoices::RendererList* lists[] = {&h->_oliveToppingsList, &h->_onionToppingsList, &h->_chilliToppingsList,
                                          &h->_parsleyToppingsList};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 3; ++i) {
      // Stepping by two spreads a kind's three pieces over the pile: olives take places 0, 2 and
      // 4, onions 1, 3 and 5. Chillies and parsley use the same places again, so a small shift
      // keeps them from covering the others. The third chilli (k = 2, i = 2) falls on place 6 % 6
      // = 0 like the first olive, but 0.1 higher.
      const Vector2 at = kPlateAt + kToppingPlaces[(k + i * 2) % 6] + Vector2(0.12f * static_cast<float>(k - i), 0.05f * static_cast<float>(k));
      auto* g = Picture(std::string(kToppingNames[k]) + std::to_string(i + 1), parent, std::string("nachos.") + kToppings[k], 0.7f, at,
                        Item + 2 + k);
      // Turns the pieces so that they do not look stamped: the third onion (i = 2, k = 1) gets 40
      // * 7 = 280 degrees.
      g->transform()->set_localEulerAngles({0, 0, 40.0f * static_cast<float>(i * 3 + k)});
      auto* r = g->GetComponent<SpriteRenderer>();
      // The renderer is switched off, not the object, because the manager reveals a topping by
      // enabling its renderer.
      r->set_enabled(false);
      lists[k]->emplace_back(r);
    }
}

void BuildTortilla(Transform* sequence) {
  NachosGameManager* h = nullptr;
  auto* step = NewStep<TortillaStep>("Tortilla", sequence, &h);
  // Three times the manager's default, for the push that parts the pieces.
  h->_cuttingForce = 3.0f;
  Transform* r = step->transform();
  Picture("Board", r, "utensil.board", 3.6f, {0, -2.6f}, Table);
  // What the pieces land on.
  auto* floor = GameObject::Create("BoardTop", r);
  floor->transform()->set_localPosition({0, -3.3f, 0});
  floor->AddComponent<BoxCollider2D>()->set_size({9.0f, 0.4f});
  const Vector2 at{0, -1.9f};
  step->_tortilla = Picture("Tortilla", r, "nachos.tortilla", 3.0f, at, Item);
  step->_cut = TracingGame("Cut", r, "PieCut", at, 0, 0.6f, "utensil.knife", "nachos.tortilla");
  // The two left corners come first, because the loop below puts pieces 0 and 1 in the left list
  // and the others in the right one.
  const Vector2 corners[] = {{-0.6f, 0.55f}, {-0.6f, -0.55f}, {0.6f, 0.55f}, {0.6f, -0.55f}};
  for (int i = 0; i < 4; ++i) {
    auto* piece = Picture("Piece" + std::to_string(i + 1), r, "nachos.chip", 1.4f, at + corners[i], Item + 1);
    piece->transform()->set_localEulerAngles({0, 0, 45.0f + 90.0f * static_cast<float>(i)});
    piece->AddComponent<BoxCollider2D>()->set_size({1.0f, 1.0f});
    auto* body = piece->AddComponent<Rigidbody2D>();
    // Pieces stay inactive until the cut is done; otherwise they would lie over the whole tortilla
    // and their bodies could fall before the push.
    piece->SetActive(false);
    (i < 2 ? step->_leftPieces : step->_rightPieces).emplace_back(body);
  }
}

void BuildPlate(Transform* sequence) {
  NachosGameManager* h = nullptr;
  auto* step = NewStep<PlateStep>("PlateChoice", sequence, &h);
  Transform* r = step->transform();
  PlatesAndTarget(h, r);
  auto* chips = ChipsOnPlate(r);
  // Hidden until the bowl has been dropped on the plate.
  chips->SetActive(false);
  step->_chipsOnPlate = chips;
  for (int i = 0; i < 3; ++i)
    step->_plateButtons.emplace_back(ChoiceButton("Plate" + std::to_string(i + 1), r, std::string("nachos.plate_") + kPlates[i],
                                                  {-3.2f + 3.2f * static_cast<float>(i), 2.4f}, 2.3f, 0.52f));
  auto* bowl = Picture("ChipsBowl", r, "utensil.bowl", 2.2f, {6.0f, -2.2f}, Item + 4);
  // Drawn one layer behind the bowl, so the chips seem to lie inside it. As a child of the bowl
  // the pile travels with it, and PutAway() hides it after the drop.
  Picture("Chips", bowl->transform(), "nachos.chips_pile", 1.8f, {0, 0.7f}, Item + 3);
  MakeDragItem(bowl, {3.0f, 2.4f}, {{1.9f, -0.6f, 0}, {0, 0, 50}, {1, 1, 1}});
  step->_chipsBowl = bowl->transform();
}

void BuildToppings(Transform* sequence) {
  NachosGameManager* h = nullptr;
  auto* step = NewStep<ToppingsStep>("Toppings", sequence, &h);
  Transform* r = step->transform();
  PlatesAndTarget(h, r);
  ChipsOnPlate(r);
  Toppings(h, r);
  // Spots that pulse where the toppings go, and shrink away once all are spread.
  auto* spots = GameObject::Create("Spots", r);
  for (int i = 0; i < 4; ++i) {
    auto* spot = Picture("Spot" + std::to_string(i + 1), spots->transform(), "nachos.spot", 1.0f, kPlateAt + kToppingPlaces[i], Item + 8);
    // The pulse has to be added before the shrinking tween, since SkipToEnd() tells them apart by
    // position. With -1 loops and Yoyo it swings between the normal scale and 1.2 until stopped.
    auto* pulse = spot->AddComponent<TweenAnimation>();
    pulse->type = TweenAnimationType::Scale;
    pulse->endValueV3 = {1.2f, 1.2f, 1};
    pulse->duration = 0.6f;
    pulse->loops = -1;
    pulse->loopType = LoopType::Yoyo;
    auto* end = spot->AddComponent<TweenAnimation>();
    end->type = TweenAnimationType::Scale;
    end->endValueV3 = {0, 0, 1};
    end->duration = 0.4f;
    end->ease = Ease::InBack;
    // Without this the shrinking would start along with the pulse; SkipToEnd() plays it when the
    // last topping is on.
    end->autoPlay = false;
  }
  h->_shadowObjects = spots->transform();
  for (int k = 0; k < 4; ++k) {
    // Bowls stand at x = -5.4, -1.8, 1.8 and 5.4. They enter the step's list in the order of the
    // kinds, which decides what each one spreads.
    const Vector2 at{-5.4f + 3.6f * static_cast<float>(k), 2.3f};
    auto* bowl = Picture(std::string(kToppingNames[k]) + "Bowl", r, "utensil.bowl", 1.6f, at, Item + 12);
    // Three pieces at x = -0.45, 0 and 0.45, the middle one 0.1 higher, drawn behind the bowl's
    // front.
    for (int i = 0; i < 3; ++i)
      Picture("Piece" + std::to_string(i + 1), bowl->transform(), std::string("nachos.") + kToppings[k], 0.55f,
              {-0.45f + 0.45f * static_cast<float>(i), 0.55f + 0.1f * static_cast<float>(i % 2)}, Item + 11);
    MakeDragItem(bowl, {2.2f, 1.8f}, {{kPlateAt.x + 1.4f, kPlateAt.y + 1.9f, 0}, {0, 0, 60}, {1, 1, 1}});
    step->_bowls.emplace_back(bowl->transform());
  }
}

void BuildServed(Transform* sequence) {
  NachosGameManager* h = nullptr;
  auto* step = NewStep<ServedStep>("Served", sequence, &h);
  Transform* r = step->transform();
  Picture("Chef", r, "character.chef", 5.0f, {-5.4f, -1.2f}, Table);
  Plates(h, r);
  ChipsOnPlate(r);
  // A fresh set of toppings, again switched off; the step shows all four kinds at its start.
  Toppings(h, r);
  step->_stars = StarRing(r, kPlateAt + Vector2(0, 1.6f), {2.8f, 2.0f});
}

}  // namespace

void BuildNachosScene(Scene&) {
  // The order matters for play: the plate chosen in the second step is shown again by the third
  // and fourth.
  BuildSequence("NachosSequence", [](Transform* t) {
    BuildTortilla(t);
    BuildPlate(t);
    BuildToppings(t);
    BuildServed(t);
  });
}

}  // namespace game::Nachos
