/*
 * Builds the pizza kitchen as a sequence of four steps: sauce, cheese, toppings and serving. Each
 * step has its own copy of the pizza at the same place, so it seems to be one pizza throughout.
 * The cheese and toppings are stamped into clear layers and travel between steps as saved
 * pictures, with the file names as the link between saver and loader. Each builder creates the
 * step, its pictures and its game, then wires them to one another.
 */
#include "games/pizza_store/PizzaStoreScene.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "games/pizza_store/PizzaSteps.h"
#include "minigame/bakery/BakerySceneParts.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_data.h"
#include "engine/input/event_system.h"
#include "engine/kits/paint/paint_manager.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"

namespace game::PizzaStore {

using namespace engine;
using Bakery::Picture;
using Bakery::TapButton;

namespace {

// The pizza's centre in every step; a different place in one of them would make the pizza jump
// between steps.
const Vector2 kPizzaAt{-0.5f, -0.9f};
// The width of the base. Half of it, 3.3, is the radius of the touch circles, and the sauce is
// drawn at 0.86 of it so that a crust shows.
constexpr float kPizzaSize = 6.6f;
// The layers stack up from here: the board at 8, the base at 10, sauce from 11, cheese at 12 and
// toppings at 13. Tools and buttons lie higher.
constexpr int kPizzaOrder = 10;
// Shared by the cheese and toppings steps, so the button to go on is found in the same corner.
const Vector3 kButtonAt{7.0f, -3.2f, 0};

// A see-through picture the size of the pizza: the layer the steps stamp into.
SpriteRenderer* Layer(const std::string& name, Transform* parent, int order) {
  return Bakery::Layer(name, parent, "pizza_store.base", kPizzaSize, order);
}

// The spots a finger has to pass over: rings inside the pizza, on a layer pointer events skip.
Transform* Spots(const std::string& name, Transform* parent, float radius, const char* dab) {
  auto* spots = GameObject::Create(name, parent)->transform();
  spots->set_localPosition({kPizzaAt, 0});
  // Eleven spots in all: the centre, six on a ring of 1.45 and four on a ring of 2.35. With a spot
  // radius of 0.8 the outer ones reach 3.15, still inside the pizza's 3.3.
  std::vector<Vector2> points = {{0, 0}};
  for (int i = 0; i < 6; ++i) {
    const float a = i * 60.0f * Mathf::Deg2Rad;
    points.push_back({1.45f * std::cos(a), 1.45f * std::sin(a)});
  }
  for (int i = 0; i < 4; ++i) {
    // The outer four start at 45 degrees, so the first lies at about (1.66, 1.66), towards the
    // corners and not along the axes.
    const float a = (45.0f + i * 90.0f) * Mathf::Deg2Rad;
    points.push_back({2.35f * std::cos(a), 2.35f * std::sin(a)});
  }
  for (size_t i = 0; i < points.size(); ++i) {
    auto* spot = GameObject::Create("Spot" + std::to_string(i + 1), spots);
    spot->set_layer(LayerMask::NameToLayer("Ignore Raycast"));
    spot->transform()->set_localPosition({points[i], 0});
    spot->AddComponent<CircleCollider2D>()->set_radius(radius);
    // The dab has to be the spot's first child, since SauceStep wakes child 0. Without a dab
    // picture, as for the cheese, the spots are bare colliders.
    if (dab) {
      auto* d = Picture("Dab", spot->transform(), dab, 1.7f, {0, 0}, kPizzaOrder + 1);
      d->gameObject()->SetActive(false);
    }
  }
  return spots;
}

template <class S>
S* Step(const char* name, Transform* sequence) {
  // One pizza is made across the steps: the cheer comes once it is served.
  auto* step = Bakery::StepObject<S>(name, sequence, kPizzaAt, kPizzaSize * 0.5f, std::is_same_v<S, ServedStep>);
  // The board is wider than the pizza, about 7.4 against 6.6, and set off to the right, two orders
  // below the base.
  Picture("Board", step->transform(), "pizza_store.board", kPizzaSize * 1.12f, kPizzaAt + Vector2(0.62f, 0), kPizzaOrder - 2);
  return step;
}

void BuildSauce(Transform* sequence) {
  auto* step = Step<SauceStep>("Sauce", sequence);
  Transform* r = step->transform();
  Picture("Pizza", r, "pizza_store.base", kPizzaSize, kPizzaAt, kPizzaOrder);
  auto* sauce = Picture("SauceLayer", r, "pizza_store.sauce", kPizzaSize * 0.86f, kPizzaAt, kPizzaOrder + 2);
  // The full sauce starts wholly transparent, one order above the dabs, so it covers them when it
  // is shown.
  sauce->set_color(Color(1, 1, 1, 0));
  auto* game = r->gameObject()->AddComponent<Cooking::SauceGame>();
  game->_colliderParent = Spots("SauceSpots", r, 0.75f, "pizza_store.dab");
  game->_sauce = sauce;
  // The spoon rests beside the pizza, its bowl where the finger is while it spreads.
  game->_spoonInitialPosition = {5.0f, -1.2f, -1};
  auto* spoon = Picture("Spoon", r, "utensil.spoon", 3.6f, {5.0f, -1.2f}, 50, {0.5f, 0.8f});
  // Picture takes a flat position, so the depth of -1 is set here.
  spoon->transform()->set_localPosition(game->_spoonInitialPosition);
  game->_spoon = spoon->gameObject();
  step->_game = game;
}

void BuildCheese(Transform* sequence) {
  auto* step = Step<CheeseStep>("Cheese", sequence);
  Transform* r = step->transform();
  auto* pizza = Picture("Pizza", r, "pizza_store.base", kPizzaSize, kPizzaAt, kPizzaOrder);
  pizza->gameObject()->AddComponent<CircleCollider2D>()->set_radius(kPizzaSize * 0.5f);
  Picture("SauceLayer", pizza->transform(), "pizza_store.sauce", kPizzaSize * 0.86f, {0, 0}, kPizzaOrder + 1);
  auto* layer = Layer("CheeseLayer", pizza->transform(), kPizzaOrder + 2);
  auto* paint = pizza->gameObject()->AddComponent<paint::PaintManager>();
  // Stamps go into the clear layer and not into the pizza itself, so the saved picture holds the
  // cheese without base or sauce.
  paint->ObjectForPainting = layer->gameObject();
  auto* spawner = pizza->gameObject()->AddComponent<Bakery::DecorationSpawner>();
  spawner->_objectScale = 1.0f;

  auto* game = r->gameObject()->AddComponent<PizzaStore::CheeseGame>();
  game->_decorationSpawner = spawner;
  game->_colliderParent = Spots("CheeseSpots", r, 0.8f, nullptr);
  for (const char* key : {"pizza_store.cheese_1", "pizza_store.cheese_2", "pizza_store.cheese_3"})
    game->_cheeseSprites.push_back(Art::Get(key, 0.8f));
  auto* grater = GameObject::Create("Grater", r);
  auto* body = Picture("Body", grater->transform(), "pizza_store.grater", 3.0f, {0, 0}, 55, {0.5f, 0.1f});
  (void)body;
  grater->transform()->set_localPosition({0, 0, -1});
  auto* graterAnim = grater->AddComponent<Animator>();
  graterAnim->set_runtimeAnimatorController(AnimatorData::Load("Animators/PizzaMaker/Grater"));
  game->_grater = grater;
  game->_graterIdleState = "Idle";
  game->_graterActiveState = "Grating";
  // The grater starts in the middle of the table; a finger on the pizza takes it.
  grater->transform()->set_position({0, 0, -1});

  auto* bar = GameObject::Create("ProgressBar", r);
  bar->transform()->set_localPosition({-0.5f, 3.05f, 0});
  Picture("Frame", bar->transform(), "pizza_store.bar_frame", 0.8f, {0, 0}, 70);
  auto* fill = Picture("Fill", bar->transform(), "pizza_store.bar_fill", 0.44f, {0, 0}, 71, {0, 0.5f});
  fill->transform()->set_localPosition({-2.8f, 0, 0});
  // Empty at first: the width is scaled to 0, and the pivot on the left edge makes the bar grow to
  // the right.
  fill->transform()->set_localScale({0, 1, 1});
  auto* barAnim = bar->AddComponent<Animator>();
  barAnim->set_runtimeAnimatorController(AnimatorData::Load("Animators/PizzaMaker/ProgressBar"));
  game->_progressBarAnimator = barAnim;
  game->_progressBarAnimationState = "Progress";

  auto* hand = Picture("Hand", r, "icon.hand", 1.6f, kPizzaAt + Vector2(1.2f, -0.8f), 80);
  // CheeseStep's own hint stays away for as long as this hand is active.
  hand->gameObject()->SetActive(false);
  game->_hand = hand->gameObject();

  // The button holds a Ref and tests it, so a tap does not reach a step that is gone.
  Ref<CheeseStep> ref(step);
  auto* finish = TapButton("FinishButton", r, "button.next", kButtonAt, [ref] {
    if (ref) ref->OnFinishTapped();
  });
  // Scaled to nothing at first; the game gets it as its complete button, and the step ignores taps
  // until the game is complete.
  finish->transform()->set_localScale({0, 0, 1});
  game->_completeButton = finish->transform();
  step->_finishButton = finish;
  step->_game = game;
  // This one is given the paint manager because it saves; the loaders in later steps are given a
  // sprite renderer instead.
  auto* save = r->gameObject()->AddComponent<Bakery::SaveLoadSprite>();
  save->_fileName = kCheeseFile;
  save->_paintManager = paint;
  step->_save = save;
}

void BuildToppings(Transform* sequence) {
  auto* step = Step<ToppingsStep>("Toppings", sequence);
  Transform* r = step->transform();
  auto* pizza = Picture("Pizza", r, "pizza_store.base", kPizzaSize, kPizzaAt, kPizzaOrder);
  pizza->gameObject()->AddComponent<CircleCollider2D>()->set_radius(kPizzaSize * 0.5f);
  Picture("SauceLayer", pizza->transform(), "pizza_store.sauce", kPizzaSize * 0.86f, {0, 0}, kPizzaOrder + 1);
  auto* cheese = Layer("CheeseLayer", pizza->transform(), kPizzaOrder + 2);
  // Toppings get a layer of their own above the cheese, so each saved file holds one kind of layer
  // and they can be stacked again when served.
  auto* layer = Layer("ToppingsLayer", pizza->transform(), kPizzaOrder + 3);
  auto* paint = pizza->gameObject()->AddComponent<paint::PaintManager>();
  paint->ObjectForPainting = layer->gameObject();
  auto* spawner = pizza->gameObject()->AddComponent<Bakery::DecorationSpawner>();
  spawner->_objectScale = 1.0f;
  step->_spawner = spawner;

  // Two of these sit on the same object: one brings in the cheese from the step before, the other
  // saves the toppings. They differ in file name and in what they are wired to.
  auto* loadCheese = r->gameObject()->AddComponent<Bakery::SaveLoadSprite>();
  loadCheese->_fileName = kCheeseFile;
  loadCheese->_spriteRenderer = cheese;
  step->_cheese = loadCheese;
  auto* save = r->gameObject()->AddComponent<Bakery::SaveLoadSprite>();
  save->_fileName = kToppingsFile;
  save->_paintManager = paint;
  step->_save = save;

  auto* game = r->gameObject()->AddComponent<Bakery::DecorationGame>();
  // The game shares the spawner with the step, so both work on the same decorations.
  game->_decorationSpawner = spawner;
  step->_palette = Bakery::BuildPalette("ToppingsPalette", game,
                                        {{"Pepperoni", "pizza_store.pepperoni", {"pizza_store.pepperoni"}, 1.1f},
                                         {"Olives", "pizza_store.olive", {"pizza_store.olive"}, 0.75f},
                                         {"Mushrooms", "pizza_store.mushroom", {"pizza_store.mushroom"}, 1.0f},
                                         {"Basil", "pizza_store.basil", {"pizza_store.basil"}, 0.9f}});

  Ref<ToppingsStep> ref(step);
  step->_doneButton = TapButton("DoneButton", r, "button.next", kButtonAt, [ref] {
    if (ref) ref->OnDoneTapped();
  });
}

void BuildServed(Transform* sequence) {
  auto* step = Step<ServedStep>("Served", sequence);
  Transform* r = step->transform();
  auto* pizza = Picture("Pizza", r, "pizza_store.base", kPizzaSize, kPizzaAt, kPizzaOrder);
  Picture("SauceLayer", pizza->transform(), "pizza_store.sauce", kPizzaSize * 0.86f, {0, 0}, kPizzaOrder + 1);
  // The two arrays run in step: index 0 is the cheese at order 12, index 1 the toppings at order
  // 13, the same stacking as while decorating.
  const char* files[] = {kCheeseFile, kToppingsFile};
  const char* names[] = {"CheeseLayer", "ToppingsLayer"};
  for (int i = 0; i < 2; ++i) {
    auto* load = r->gameObject()->AddComponent<Bakery::SaveLoadSprite>();
    load->_fileName = files[i];
    load->_spriteRenderer = Layer(names[i], pizza->transform(), kPizzaOrder + 2 + i);
    step->_layers.emplace_back(load);
  }
  Picture("Chef", r, "character.chef", 4.6f, {6.6f, -2.2f}, 20);
}

}  // namespace

// The steps are built in the order the pizza is made: toppings need the file the cheese step
// saves, and serving needs the files of both.
void BuildPizzaMakerScene(Scene&) {
  Transform* root = Bakery::BuildSequenceRoot("PizzaMaker", 4);
  BuildSauce(root);
  BuildCheese(root);
  BuildToppings(root);
  BuildServed(root);
}

}  // namespace game::PizzaStore
