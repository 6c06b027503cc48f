/*
 * Builds the french fries recipe as a sequence of five steps: cut the potato, fry the sticks, add
 * a sauce, pour a drink and see it all served. Each builder gets its step and a
 * FrenchFriesGameManager from NewStep, places the pictures and stores the objects in the step's or
 * the manager's fields for them to show, move or tint. FriesBox and Glass are shared by the steps
 * that make the food and the one that serves it, so both look alike. Things needed later in a step
 * are built at once but left switched off or at zero scale.
 */
#include <string>
#include <vector>

#include "games/french_fries/FrenchFriesSteps.h"
#include "minigame/recipe/MoreStages.h"
#include "minigame/recipe/RecipeSequence.h"
#include "minigame/recipe/SceneParts.h"
#include "templates/helpers/PlayScene.h"
#include "engine/input/event_system.h"
#include "engine/render/sprite_renderer.h"

namespace game::FrenchFries {

using namespace engine;
using namespace RecipeKit;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

struct Sauce {
  const char* name;
  const char* bottle;
  Color colour;
};
// BuildSauce walks this table with a fixed count of three, so a change in its length needs the
// loop changed too.
const Sauce kSauces[] = {{"Ketchup", "french_fries.bottle_ketchup", Color(0.9f, 0.16f, 0.14f, 1)},
                         {"Mayo", "french_fries.bottle_mayo", Color(1.0f, 0.95f, 0.76f, 1)},
                         {"Mustard", "french_fries.bottle_mustard", Color(1.0f, 0.78f, 0.12f, 1)}};

struct Juice {
  const char* name;
  const char* fruit;
  Color colour;
};
// BuildDrink also counts to three by itself, and its buttons are spaced for three.
const Juice kJuices[] = {{"Orange", "ingredient.orange", Color(1.0f, 0.6f, 0.1f, 1)},
                         {"Berry", "ingredient.berries", Color(0.86f, 0.18f, 0.36f, 1)},
                         {"Lime", "ingredient.lime", Color(0.52f, 0.82f, 0.22f, 1)}};

const Vector2 kBoxAt{0.4f, -1.6f};
const Vector2 kGlassAt{-1.2f, -1.2f};
constexpr float kGlassHeight = 3.6f;

template <class S>
S* NewStep(const char* name, Transform* sequence, FrenchFriesGameManager** holder) {
  // The holder is an out parameter: HolderStep fills in the caller's manager pointer, which the
  // builders use right after this call.
  auto* step = HolderStep<S>(name, sequence, {"Pop", "Chop", "Ding", "Sprinkle", "Pour"}, holder);
  step->_audioClipDictionary.Add("Sizzle", AudioClip::Load("Audio/Cooking/sizzle_loop"));
  return step;
}

// The box with its fries and the sauce over them (hidden, white: the pick tints it).
GameObject* FriesBox(FrenchFriesGameManager* h, Transform* parent, Vector2 at, bool sauceShown) {
  auto* box = GameObject::Create("FriesBox", parent);
  box->transform()->set_localPosition({at, 0});
  Picture("Fries", box->transform(), "french_fries.cone_fries", 2.4f, {0, 0.3f}, Item);
  Picture("Box", box->transform(), "french_fries.cone", 3.0f, {0, 0}, Item + 1);
  auto* sauce = Picture("Sauce", box->transform(), "french_fries.sauce_blob", 0.8f, {0, 1.05f}, Item + 2);
  // The manager gets the renderer even while the sauce is hidden, so its colour can be set before
  // it is shown.
  h->_friesSauceRenderers.emplace_back(sauce->GetComponent<SpriteRenderer>());
  sauce->SetActive(sauceShown);
  return box;
}

// The glass: its back, the layers' parent at the bottom inside, its front.
Transform* Glass(FrenchFriesGameManager* h, Transform* parent, Vector2 at) {
  auto* glass = GameObject::Create("Glass", parent);
  glass->transform()->set_localPosition({at, 0});
  // The drawing order makes the glass look hollow: back at Item, juice layers at Item + 1, the
  // pouring stream at Item + 2, the front at Item + 3.
  Picture("Back", glass->transform(), "french_fries.glass_back", kGlassHeight, {0, 0}, Item);
  Picture("Front", glass->transform(), "french_fries.glass_front", kGlassHeight, {0, 0}, Item + 3);
  // A full glass is 2.6 units of layer: a little below the rim.
  auto* layers = GameObject::Create("Layers", glass->transform());
  // The layers begin at -1.62, just above the glass's bottom edge at -1.8. With the scale of 1.1
  // below, a full 2.6 units are 2.86 high and end at 1.24, under the rim at 1.8.
  layers->transform()->set_localPosition({0, -kGlassHeight * 0.45f, 0});
  layers->transform()->set_localScale({1, 1.1f, 1});
  h->_juiceParent = layers->transform();
  // One layer: a unit-high band standing on its origin, grown by its y scale.
  h->_juiceTemplate = Prefab("JuiceLayer", [] {
    auto* layer = GameObject::Create("JuiceLayer");
    // Starts with no height, so a new layer is invisible until it is filled. The band's middle is
    // half a unit up, so scaling y leaves its bottom in place and a layer grows upwards.
    layer->transform()->set_localScale({1, 0, 1});
    auto* band = U::Drawing("Band", layer->transform(), U::PlainSprite({1.7f, 1.0f}), "Default", Item + 1);
    band->transform()->set_localPosition({0, 0.5f, 0});
    return layer;
  });
  return glass->transform();
}

void BuildPotato(Transform* sequence) {
  FrenchFriesGameManager* h = nullptr;
  auto* step = NewStep<PotatoStep>("Potato", sequence, &h);
  Transform* r = step->transform();
  Picture("Board", r, "utensil.board", 3.6f, {0, -2.6f}, Table);
  // The whole potato, the cutting trace and the raw sticks share this spot, so one can take the
  // place of the other without a jump.
  const Vector2 at{0, -1.9f};
  step->_potato = Picture("Potato", r, "french_fries.potato", 2.4f, at, Item);
  step->_cut = TracingGame("Cut", r, "PieCut", at, 0, 0.6f, "utensil.knife", "french_fries.potato");
  auto* sticks = Picture("Sticks", r, "french_fries.sticks_raw", 2.2f, at, Item);
  sticks->SetActive(false);
  step->_sticks = sticks;
}

void BuildFry(Transform* sequence) {
  FrenchFriesGameManager* h = nullptr;
  auto* step = NewStep<FryStep>("Fry", sequence, &h);
  Transform* r = step->transform();
  Picture("Board", r, "utensil.board", 3.6f, {-4.2f, -2.6f}, Table);
  const Vector2 fryerAt{3.6f, -1.6f};
  auto* fryer = Picture("Fryer", r, "french_fries.fryer_back", 3.4f, fryerAt, Table);
  // The front is drawn above the sticks at Item and the golden ones at Item + 1, while the back
  // lies on the table layer, so the food sinks between the two halves of the fryer.
  Picture("FryerFront", r, "french_fries.fryer_front", 3.4f, fryerAt, Item + 5);
  Target(fryer, {4.0f, 3.4f}, "Fryer");
  // The last argument is the pose after the drop: position, rotation and scale. Here the sticks
  // come to rest at (3.6, -0.7), above the fryer's middle, shrunk to 0.85.
  auto* sticks = DragItem("Sticks", r, "french_fries.sticks_raw", 2.0f, {-4.2f, -1.9f}, Item,
                          {{fryerAt.x, fryerAt.y + 0.9f, 0}, {0, 0, 0}, {0.85f, 0.85f, 1}});
  // A child of the raw sticks, drawn right over them: it follows their drag and hides them once
  // switched on.
  auto* golden = Picture("Golden", sticks->transform(), "french_fries.sticks_golden", 2.0f, {0, 0}, Item + 1);
  golden->SetActive(false);
  step->_sticks = sticks->transform();
  step->_golden = golden;
  auto* box = GameObject::Create("Box", r);
  box->transform()->set_localPosition({-3.4f, -1.5f, 0});
  Picture("Box", box->transform(), "french_fries.cone", 3.0f, {0, 0}, Item + 7);
  auto* fries = Picture("Fries", box->transform(), "french_fries.cone_fries", 2.4f, {0, 0.3f}, Item + 6);
  // Box and fries are switched off separately, so turning on the box alone shows it empty. Both
  // are drawn above the fryer's front.
  fries->SetActive(false);
  box->SetActive(false);
  step->_box = box;
  step->_boxFries = fries;
}

void BuildSauce(Transform* sequence) {
  FrenchFriesGameManager* h = nullptr;
  auto* step = NewStep<SauceStep>("Sauce", sequence, &h);
  Transform* r = step->transform();
  auto* box = FriesBox(h, r, kBoxAt, false);
  Target(box, {3.0f, 3.6f}, "Fries", {0, 0.6f});
  // Buttons, swatches and bottles are added in the same order, so one index means the same sauce
  // in all three lists. The buttons stand at x = -3.4, 0 and 3.4.
  for (int i = 0; i < 3; ++i) {
    const Sauce& s = kSauces[i];
    Transform* button = ChoiceButton(s.name, r, s.bottle, {-3.4f + 3.4f * static_cast<float>(i), 2.4f}, 2.3f, 0.8f);
    auto* swatch = Picture("Swatch", button, "french_fries.sauce_blob", 0.5f, {0.75f, -0.75f}, Front + 2, s.colour);
    step->_sauceButtons.emplace_back(button);
    step->_swatches.emplace_back(swatch->GetComponent<SpriteRenderer>());
    // The bottle the child squeezes, shown once picked; it tips over the fries on the drop.
    auto* bottle = DragItem(std::string(s.name) + "Bottle", r, s.bottle, 2.6f, {5.4f, -1.6f}, Item + 4,
                            {{kBoxAt.x + 0.6f, kBoxAt.y + 3.2f, 0}, {0, 0, 150}, {1, 1, 1}});
    // The three bottles wait at the same spot, so no more than the picked one should be switched
    // on.
    bottle->SetActive(false);
    h->_sauces.emplace_back(bottle);
  }
}

void BuildDrink(Transform* sequence) {
  FrenchFriesGameManager* h = nullptr;
  auto* step = NewStep<DrinkStep>("Drink", sequence, &h);
  Transform* r = step->transform();
  Glass(h, r, kGlassAt);
  // The jug over the glass and its stream, seen while a layer pours.
  auto* jug = Picture("Jug", r, "french_fries.jug", 1.8f, {kGlassAt.x - 1.5f, 2.6f}, Item + 6);
  jug->transform()->set_localEulerAngles({0, 0, -35});
  // Between the juice layers and the glass front in drawing order, so the stream is seen inside
  // the glass but behind its front.
  auto* stream = U::Drawing("Stream", r, U::PlainSprite({0.22f, 3.0f}), "Default", Item + 2);
  stream->transform()->set_localPosition({kGlassAt.x - 0.45f, 0.9f, 0});
  h->_juiceLiquid = stream;
  // Jug and stream are handed over together with the manager, so PourStream can follow the state
  // of the pouring.
  auto* pour = step->gameObject()->AddComponent<PourStream>();
  pour->_holder = h;
  pour->_jug = jug;
  pour->_stream = stream->gameObject();
  for (int i = 0; i < 3; ++i) {
    const Juice& j = kJuices[i];
    // The button is its juice's colour: the swatch the layer takes it from.
    auto* button = Picture(j.name, r, "ui.ring", 2.0f, {3.6f, 2.4f - 2.3f * static_cast<float>(i)}, Front, j.colour);
    Picture("Picture", button->transform(), j.fruit, 1.4f, {0, 0}, Front + 1);
    GameObject* swatch = button;
    // The ring itself is touched, not the fruit on it, and the ring's renderer doubles as the
    // colour sample for the layer.
    MakeTappable(button, {2.0f, 2.0f});
    // Held, the juice pours a new layer; let go, the layer stays.
    auto* trigger = button->AddComponent<EventTrigger>();
    Ref<SpriteRenderer> sample(swatch->GetComponent<SpriteRenderer>());
    // Once the glass counts as filled, a press starts no new layer and makes no sound. The sample
    // is held as a Ref and resolved at the press.
    trigger->Add(EventTriggerType::PointerDown).AddListener(step, [step, h, sample](PointerEventData*) {
      if (!h || h->_juiceFilled) return;
      h->InitializeJuice(sample.get());
      step->PlaySound("Pour");
    });
    // Unlike the press, letting go is passed on even when the glass is already filled, so a layer
    // that was still pouring gets its stop.
    trigger->Add(EventTriggerType::PointerUp).AddListener(step, [h](PointerEventData*) {
      if (h) h->StopJuiceFilling();
    });
    // Zero width and height keep the button out of sight until something scales it up; the step
    // gets its transform for that.
    button->transform()->set_localScale({0, 0, 1});
    step->_juiceButtons.emplace_back(button->transform());
  }
  auto* done = Picture("DoneButton", r, "button.next", 1.6f, {6.6f, 0.1f}, Front);
  MakeTappable(done, {1.8f, 1.8f});
  // Shares the filled check with the juice buttons, so a second press after completion does
  // nothing.
  done->AddComponent<EventTrigger>()->Add(EventTriggerType::PointerDown).AddListener(step, [step, h](PointerEventData*) {
    if (!h || h->_juiceFilled) return;
    step->PlaySound("CorrectFeedback");
    h->CompleteJuiceFilling();
  });
  // The manager holds the button and has to switch it on before the child can finish the drink.
  done->SetActive(false);
  h->_doneButton = done;
}

void BuildServed(Transform* sequence) {
  FrenchFriesGameManager* h = nullptr;
  auto* step = NewStep<ServedStep>("Served", sequence, &h);
  Transform* r = step->transform();
  Picture("Chef", r, "character.chef", 5.0f, {-5.6f, -1.2f}, Table);
  // Here the sauce is visible from the start. The box and the glass register their parts with this
  // step's manager just as in the earlier steps, so the same tinting and layering can be applied.
  FriesBox(h, r, {0.2f, -1.7f}, true);
  Glass(h, r, {3.6f, -1.4f});
  step->_stars = StarRing(r, {1.9f, -0.8f}, {3.6f, 2.6f});
}

}  // namespace

void BuildFrenchFriesScene(Scene&) {
  // The builders run in the order of the recipe, and each adds its step under the same sequence
  // transform, so a new step belongs at its place in this list.
  BuildSequence("FrenchFriesSequence", [](Transform* t) {
    BuildPotato(t);
    BuildFry(t);
    BuildSauce(t);
    BuildDrink(t);
    BuildServed(t);
  });
}

}  // namespace game::FrenchFries
