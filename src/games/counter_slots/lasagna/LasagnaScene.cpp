/*
 * Builds the lasagna game as two steps in one sequence: stacking pasta and cheese in a dish, then
 * cutting the stack. LasagnaStep gives each step its own manager, counter and glue component, and
 * the Build functions create the objects and wire them to that glue. In the first step a button
 * tap reaches OnCheese, which brings out a slice, and a correct drop reaches OnPlaced, which
 * reveals the next hidden layer and counts it. The second step builds its own visible layers, asks
 * its manager for the cheese of each, and then runs on the manager's cut events through Cut and
 * Lift.
 */
#include "games/counter_slots/lasagna/LasagnaScene.h"

#include <string>
#include <vector>

#include "games/counter_slots/LasagnaGameManager.h"
#include "games/counter_slots/PieceVariants.h"
#include "minigame/MiniGame.h"
#include "minigame/recipe/RecipeSequence.h"
#include "minigame/recipe/SceneParts.h"
#include "minigame/touch/Counter.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "minigame/touch/Tappable.h"
#include "services/core/PluginManager.h"
#include "templates/helpers/Rewards.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"

namespace game {

using namespace engine;
using namespace RecipeKit;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameUtils::Scripts::Counter;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;
using MavoBase::GameUtils::Scripts::Tappable;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// The position in this table is the cheese index used throughout: kCheeseNames, the buttons, the
// slice variants, the shadows and the layer children all follow the same order.
const char* const kCheeses[] = {"lasagna.cheese_mozzarella", "lasagna.cheese_cheddar", "lasagna.cheese_blue"};
const char* const kCheeseNames[] = {"Mozzarella", "Cheddar", "Blue"};
constexpr int kLayers = LasagnaGameManager::LayerCount;
const Vector2 kDishAt{-2.2f, -1.6f};
const Vector2 kDishSize{7.2f, 4.05f};
constexpr float kLayerWidth = 6.0f;
// Distance between neighbouring layers. Pasta and cheese together span about -0.26 to 0.30 around
// a layer's origin, so a step of 0.5 overlaps neighbours by about 0.06 and leaves no gap.
constexpr float kLayerStep = 0.5f;
constexpr float kFirstLayerY = -1.2f;  // from the dish's middle
constexpr int kCuts = 3;

// Silent when there is no plugin manager or the clip is null, so callers need no check of their
// own.
void Play(AudioClip* clip) {
  if (auto* plugins = PluginManager::Instance(); plugins && clip) plugins->PlaySound(clip);
}

// A flat strip of `key` in the side view of the dish.
GameObject* Strip(const std::string& name, Transform* parent, const std::string& key, float thickness, Vector2 at, int order,
                  Color tint = Color::white()) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_localPosition({at, 0});
  auto* r = g->AddComponent<SpriteRenderer>();
  r->set_sprite(Art::GetFitted(key, {kLayerWidth, kLayerWidth / 2}));
  r->sortingOrder = order;
  r->set_color(tint);
  // The art is fitted to a box 6 wide and 3 high, then squashed in y only: a thickness of 0.3
  // gives a scale of 0.1 and keeps the full width.
  g->transform()->set_localScale({1, thickness / (kLayerWidth / 2), 1});
  return g;
}

// One layer: a sheet of pasta under a cheese parent whose children are the three cheeses.
Transform* Layer(Transform* dish, int n, bool shown) {
  auto* layer = GameObject::Create("Layer" + std::to_string(n + 1), dish);
  layer->transform()->set_localPosition({0, kFirstLayerY + kLayerStep * n, 0});
  // Two sorting orders per layer: layer 0 takes Item and Item + 1, layer 1 takes Item + 2 and Item
  // + 3, so a higher layer draws over the one below.
  Strip("Pasta", layer->transform(), "lasagna.pasta", 0.32f, {0, -0.1f}, Item + 2 * n);
  auto* cheese = GameObject::Create("Cheese", layer->transform());
  for (int c = 0; c < 3; ++c) Strip(kCheeseNames[c], cheese->transform(), kCheeses[c], 0.3f, {0, 0.15f}, Item + 2 * n + 1);
  layer->SetActive(shown);
  // Returns the cheese parent rather than the layer, since that is what EnableCheeseObjects takes;
  // the layer itself is reached through parent().
  return cheese->transform();
}

GameObject* Dish(Transform* root) {
  auto* dish = GameObject::Create("Dish", root);
  dish->transform()->set_localPosition({kDishAt, 0});
  auto* glass = GameObject::Create("Glass", dish->transform());
  auto* r = glass->AddComponent<SpriteRenderer>();
  r->set_sprite(Art::GetFitted("lasagna.dish", kDishSize));
  r->sortingOrder = Front;
  return dish;
}

// The layering step's glue: a cheese button shows its shadow in the dish and brings the slice,
// the slice dropped in the dish becomes the next layer, and the sixth layer ends the step.
class LayerStep : public Behaviour {
 public:
  Ref<LasagnaGameManager> manager;
  Ref<Counter> counter;
  std::vector<Ref<Tappable>> buttons;
  Ref<Draggable> slice;
  Vector3 sliceHome{0.0f};
  Ref<Transform> shadows;
  // The cheese parents returned by Layer, bottom first.
  std::vector<Ref<Transform>> layers;
  Ref<MiniGame> miniGame;
  Ref<AudioClip> pop;

  void Start() override {
    if (manager) manager->EnableMoldShadows(-1);
    if (slice) slice->gameObject()->SetActive(false);
    SetButtons(true);
  }

  void OnCheese(int cheese) {
    // A tap is ignored while a slice is still out or once the dish is full, so there is at most
    // one slice for one free layer.
    if (!manager || !counter || !slice || counter->currValue >= kLayers || slice->gameObject()->activeSelf()) return;
    Play(pop.get());
    manager->SetCheeseIndex(cheese);
    // Puts the shadow where the next cheese will lie. With two layers made, y is -1.2 + 1.0 + 0.14
    // = -0.06, next to that cheese's own -0.05.
    if (shadows) shadows->set_localPosition({0, kFirstLayerY + kLayerStep * counter->currValue + 0.14f, 0});
    manager->EnableMoldShadows(cheese);
    Transform* s = slice->transform();
    CounterSlots::SelectChild(s->Find("Variants"), cheese);
    // The single slice object is reused for every layer, so its place and scale are reset before
    // it is shown.
    s->set_localPosition(sliceHome);
    s->set_localScale({0.3f, 0.3f, 1});
    slice->gameObject()->SetActive(true);
    tween::Scale(s, 1.0f, 0.35f).SetEase(Ease::OutBack);
    slice->isDraggable = true;
    // The buttons stay off until OnPlaced turns them back on, so the cheese cannot change while
    // its slice is being carried.
    SetButtons(false);
  }

  void OnPlaced() {
    if (!manager || !counter || !slice) return;
    manager->EnableMoldShadows(-1);
    slice->isDraggable = false;
    slice->gameObject()->SetActive(false);
    slice->transform()->set_localPosition(sliceHome);
    // The count must rise before EnableCheeseObjects, which takes the counter as the number of the
    // layer made, starting at 1. The list starts at 0, hence made - 1 below.
    counter->IncreaseValueBy(1);
    const int made = counter->currValue;
    if (made >= 1 && made <= static_cast<int>(layers.size()) && layers[static_cast<size_t>(made - 1)]) {
      Transform* cheese = layers[static_cast<size_t>(made - 1)].get();
      // Activates the whole layer, so the pasta appears together with its cheese.
      cheese->parent()->gameObject()->SetActive(true);
      manager->EnableCheeseObjects(cheese);
      tween::PunchScale(cheese->parent(), Vector3(0.08f), 0.4f);
    }
    if (made >= kLayers) {
      if (miniGame) miniGame->EndGame(1.0f);
      // Leaves the buttons off after the last layer, so no further slice can be started.
      return;
    }
    SetButtons(true);
  }

 private:
  void SetButtons(bool on) {
    for (auto& b : buttons)
      if (b) b->isTappable = on;
  }
};

// A step of the lasagna: its own holder, a layer counter and the step's glue `Glue`.
template <class Glue>
Glue* LasagnaStep(const char* name, Transform* sequence) {
  // Any Glue type needs manager, counter and miniGame members for this to compile.
  StepObject step = StepRootObject(name, sequence, "");
  auto* manager = step.object->AddComponent<LasagnaGameManager>();
  auto* counter = step.object->AddComponent<Counter>();
  counter->targetValue = kLayers;
  // Manager and glue share one counter, so a change made by the glue is what the manager sees.
  manager->_counter = counter;
  auto* glue = step.object->AddComponent<Glue>();
  glue->manager = manager;
  glue->counter = counter;
  glue->miniGame = step.miniGame;
  return glue;
}

void BuildLayers(Transform* sequence) {
  auto* glue = LasagnaStep<LayerStep>("Layers", sequence);
  Transform* root = glue->transform();
  LasagnaGameManager* manager = glue->manager.get();
  glue->pop = AudioClip::Load("Audio/Cooking/pop");

  GameObject* dish = Dish(root);
  // The drop area is 90 percent of the dish, 6.48 by 3.645, and its "Dish" tag must match the
  // slice's tagToCompare below.
  Target(dish, {kDishSize.x * 0.9f, kDishSize.y * 0.9f}, "Dish");
  for (int n = 0; n < kLayers; ++n) glue->layers.emplace_back(Layer(dish->transform(), n, false));
  auto* shadows = GameObject::Create("Shadows", dish->transform());
  // The shadows sort one above the top layer's cheese, which sits at Item + 2 * kLayers - 1, so
  // the layers already placed do not hide them.
  for (int c = 0; c < 3; ++c)
    Strip(kCheeseNames[c], shadows->transform(), kCheeses[c], 0.3f, {0, 0}, Item + 2 * kLayers, Color(0.25f, 0.15f, 0.1f, 0.4f));
  manager->_moldShadows.emplace_back(shadows);
  glue->shadows = shadows->transform();

  // The slice the child carries, its cheese picked by the button.
  auto* slice = GameObject::Create("Slice", root);
  glue->sliceHome = Vector3(-2.2f, 2.7f, 0);
  slice->transform()->set_localPosition(glue->sliceHome);
  auto* variants = GameObject::Create("Variants", slice->transform());
  for (int c = 0; c < 3; ++c) {
    auto* v = GameObject::Create(kCheeseNames[c], variants->transform());
    auto* r = v->AddComponent<SpriteRenderer>();
    r->set_sprite(Art::GetFitted(kCheeses[c], {3.4f, 1.7f}));
    // Above the glass, which sorts at Front, so the slice stays visible while it is carried over
    // the dish.
    r->sortingOrder = Front + 5;
  }
  slice->AddComponent<BoxCollider2D>()->set_size({3.4f, 1.7f});
  // Gathers the child renderers, so it comes after the variants have been created.
  slice->AddComponent<SpriteRendererGroup>()->PopulateSpriteRenderersWithChildren();
  auto* drag = slice->AddComponent<Draggable>();
  drag->tagToCompare = "Dish";
  // Stays locked until OnCheese brings the slice out.
  drag->isDraggable = false;
  drag->correctFeedbackClip = AudioClip::Load("Audio/right_feedback");
  drag->incorrectFeedbackClip = AudioClip::Load("Audio/wrong_feedback");
  drag->playCorrectFeedbackSound = drag->playIncorrectFeedbackSound = true;
  drag->onCorrectHandledEvent.AddPersistentListener<LayerStep>(glue, &LayerStep::OnPlaced);
  glue->slice = drag;

  auto* tray = GameObject::Create("CheeseButtons", root);
  for (int c = 0; c < 3; ++c) {
    auto* b = Picture(std::string(kCheeseNames[c]) + "Button", tray->transform(), "utensil.plate", 1.8f, {6.3f, 2.3f - 2.3f * c}, Item);
    auto* pic = GameObject::Create("Cheese", b->transform());
    auto* r = pic->AddComponent<SpriteRenderer>();
    r->set_sprite(Art::GetFitted(kCheeses[c], {2.0f, 1.0f}));
    r->sortingOrder = Item + 1;
    b->AddComponent<BoxCollider2D>()->set_size({2.4f, 1.8f});
    auto* tap = b->AddComponent<Tappable>();
    // The tap handler keeps a Ref, so it can check that the button still exists before animating
    // it.
    Ref<Transform> t(b->transform());
    tap->onTap.AddPersistentListener<LayerStep>(glue, [c, t](LayerStep& s) {
      if (t) tween::PunchScale(t.get(), Vector3(0.15f), 0.3f);
      s.OnCheese(c);
    });
    glue->buttons.emplace_back(tap);
  }
}

// The cutting step: the dish as it was layered; every touch brings the knife down through it,
// and the third cut ends the game.
class CutStep : public Behaviour {
 public:
  Ref<LasagnaGameManager> manager;
  Ref<Counter> counter;
  std::vector<Ref<Transform>> layers;
  Ref<Transform> knife;
  Vector3 knifeHome{0.0f};
  std::vector<Ref<GameObject>> cutLines;
  Ref<MiniGame> miniGame;
  Ref<ParticleSystem> stars;
  Ref<AudioClip> chop, ding;

  void Start() override {
    // Each layer shows its own pick: the counter read as the layer made.
    for (size_t i = 0; i < layers.size(); ++i)
      if (manager && counter && layers[i]) {
        // This step has its own counter, so it is set by hand for each layer: index 0 is read as
        // layer 1, index 1 as layer 2. It ends at the number of the last layer handled.
        counter->currValue = static_cast<int>(i) + 1;
        manager->EnableCheeseObjects(layers[i].get());
      }
    if (manager) {
      // The start of a touch lowers the knife and its end raises it, so one cut is a matched pair
      // of calls.
      manager->OnCutBegan.AddListener(this, [this] { Cut(); });
      manager->OnCutEnd.AddListener(this, [this] { Lift(); });
    }
  }

 private:
  void Cut() {
    // Refuses a second press while the knife is down, and any press after the last cut.
    if (!knife || _down || _cuts >= kCuts) return;
    _down = true;
    Play(chop.get());
    // The cuts run from left to right, 1.6 apart around the dish's middle: x is -3.8, -2.2 and
    // then -0.6.
    const float x = kDishAt.x + (static_cast<float>(_cuts) - 1.0f) * 1.6f;
    // Stops a lift that is still running, which would otherwise pull the knife away from the
    // position set next.
    tween::Kill(knife.get());
    knife->set_localPosition({x, knifeHome.y, 0});
    tween::LocalMoveY(knife.get(), kDishAt.y + 0.4f, 0.25f).SetEase(Ease::OutCubic);
  }
  void Lift() {
    if (!knife || !_down) return;
    _down = false;
    // _cuts is still the index of the cut being finished, so its line must be shown before the
    // count goes up.
    if (_cuts < static_cast<int>(cutLines.size()) && cutLines[static_cast<size_t>(_cuts)])
      cutLines[static_cast<size_t>(_cuts)]->SetActive(true);
    ++_cuts;
    // After the first two cuts the knife rises straight up; after the last it returns to its
    // starting place.
    tween::LocalMove(knife.get(), _cuts >= kCuts ? knifeHome : Vector3(knife->localPosition().x, knifeHome.y, 0), 0.3f);
    if (_cuts >= kCuts) {
      if (stars) stars->Play();
      Play(ding.get());
      if (miniGame) miniGame->EndGame(2.0f);
    }
  }
  bool _down = false;
  // Finished cuts, which is also the index of the next cut line.
  int _cuts = 0;
};

void BuildCut(Transform* sequence) {
  auto* glue = LasagnaStep<CutStep>("Cut", sequence);
  Transform* root = glue->transform();
  glue->chop = AudioClip::Load("Audio/Cooking/chop");
  glue->ding = AudioClip::Load("Audio/Cooking/ding");

  GameObject* dish = Dish(root);
  for (int n = 0; n < kLayers; ++n) glue->layers.emplace_back(Layer(dish->transform(), n, true));
  for (int c = 0; c < kCuts; ++c) {
    // The x offsets match those in Cut without kDishAt.x, because the lines are children of the
    // dish while the knife is a child of the root. Changing the spacing means changing both.
    auto* line = Picture("CutLine" + std::to_string(c + 1), dish->transform(), "lasagna.cut", 0.12f,
                         {(static_cast<float>(c) - 1.0f) * 1.6f, kFirstLayerY + kLayerStep * 2.5f}, Item + 2 * kLayers + 1,
                         Color(0.45f, 0.25f, 0.15f, 0.9f));
    line->transform()->set_localEulerAngles({0, 0, 90});
    // The line is turned upright by the rotation above, so its local x scale sets the height,
    // stretching it over the full stack of kLayerStep * kLayers.
    line->transform()->set_localScale({kLayerStep * kLayers / WidthOf("lasagna.cut", 0.12f), 1, 1});
    line->SetActive(false);
    glue->cutLines.emplace_back(line);
  }
  auto* knife = Picture("Knife", root, "lasagna.knife", 3.6f, {kDishAt.x, 2.6f}, Front + 10);
  knife->AddComponent<BoxCollider2D>()->set_size({1.4f, 3.6f});
  knife->AddComponent<Tappable>();
  glue->knife = knife->transform();
  // Read after Picture has placed the knife, so the height that Cut and Lift return to follows the
  // position given there.
  glue->knifeHome = knife->transform()->localPosition();
  glue->stars = U::StarBurst("LasagnaStars", root, 40, 5.0f, 0.5f, Color(1, 0.7f, 0.2f, 1), Color(1, 0.4f, 0.3f, 1));
}

}  // namespace

void BuildLasagnaScene(Scene&) {
  BuildSequence("LasagnaSequence", [](Transform* sequence) {
    // Layers goes in ahead of Cut, matching the order of play: the cutting step shows the cheeses
    // picked while layering.
    BuildLayers(sequence);
    BuildCut(sequence);
  });
}

}  // namespace game
