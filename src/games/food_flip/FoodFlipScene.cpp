/*
 * Builds a kitchen scene with two tap-in-time rounds, Eggs and Pizza, under one root that plays
 * them in turn. BuildRound assembles each round on an inactive object and then ties its parts
 * together: presses go to FoodFlipRound, which hands them to the TapInTimeMiniGame, which holds
 * the bar and star panels. The round in turn holds the game, glow, food and burst, so that it can
 * answer the game's events.
 */
#include "games/food_flip/FoodFlipScene.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "games/food_flip/FoodFlipRound.h"
#include "minigame/StarProgressPanel.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "templates/helpers/WorldSpaceLayoutGroups.h"
#include "templates/tap_in_time/TapInTimeMiniGame.h"
#include "engine/anim/animator_data.h"
#include "engine/input/event_system.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using FoodFlip::FoodFlipRound;
using MavoBase::Core::Scripts::StarProgressPanel;
namespace T = MavoBase::GameTemplates::Tap_In_Time::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

constexpr float kBarWidth = 9.0f;
constexpr Vector3 kBarAt{1.4f, 1.7f, 0};
constexpr int kStars = 3;

struct Round {
  const char* name;
  const char* food;
  Vector2 foodSize;
  int difficulty;
};

// Calm for a first go, then quicker with a narrower green part.
std::vector<T::TapInTimeDifficulty> Difficulties() {
  T::TapInTimeDifficulty easy, brisk;
  easy.speedRange = {2.4f, 3.2f};
  easy.greenAreaSizeRange = {0.26f, 0.34f};
  brisk.speedRange = {3.4f, 4.4f};
  brisk.greenAreaSizeRange = {0.18f, 0.24f};
  // The order counts: Round::difficulty is a position in this list, 0 for easy (Eggs) and 1 for
  // brisk (Pizza).
  return {easy, brisk};
}

// The bar object is stretched to kBarWidth in x, so places and widths below it are measured in bar
// widths: a green part scaled to 0.3 covers 2.7 units. The frame picture is a sibling of the bar,
// not a child, which keeps it out of that stretch.
T::TapInTimePanel* BuildBar(Transform* parent, FoodFlipRound* round) {
  U::ArtPicture("BarFrame", parent, "food_flip.bar", {kBarWidth + 0.6f, 1.2f}, kBarAt, 20);
  auto* bar = GameObject::Create("Bar", parent);
  bar->SetActive(false);
  bar->transform()->set_localPosition(kBarAt);
  bar->transform()->set_localScale({kBarWidth, 1, 1});
  auto* green = U::Drawing("GreenArea", bar->transform(), U::PlainSprite({1.0f, 0.62f}), "Default", 21, Color(0.45f, 0.8f, 0.3f, 1));
  green->gameObject()->AddComponent<BoxCollider2D>()->set_size({1.0f, 0.62f});
  // As a child of the green part with the same sprite size, the glow takes on its place and width
  // without any code to keep them together.
  auto* glow = U::Drawing("Glow", green->transform(), U::PlainSprite({1.0f, 0.62f}), "Default", 22, Color(0.8f, 1.0f, 0.4f, 1));
  glow->gameObject()->SetActive(false);
  round->glow = glow->gameObject();
  auto* arrow = GameObject::Create("Arrow", bar->transform());
  // Undoes the bar's stretch (9 x 1/9 = 1), so the arrow's picture and its 0.12 wide collider keep
  // their proportions.
  arrow->transform()->set_localScale({1.0f / kBarWidth, 1, 1});
  arrow->AddComponent<BoxCollider2D>()->set_size({0.12f, 0.6f});
  U::ArtPicture("Picture", arrow->transform(), "food_flip.arrow", {0.8f, 0.9f}, {0, 0.75f, -0.02f}, 23);
  auto* panel = bar->AddComponent<T::TapInTimePanel>();
  panel->arrowTransform = arrow->transform();
  panel->greenAreaTransform = green->transform();
  // Switched on only after the panel has its arrow and green part. The round above is still
  // inactive, so the bar does not come alive yet.
  bar->SetActive(true);
  return panel;
}

StarProgressPanel* BuildStars(Transform* parent) {
  auto* stars = GameObject::Create("Stars", parent);
  stars->transform()->set_localPosition({kBarAt.x, 3.15f, 0});
  stars->AddComponent<U::WorldSpaceHorizontalLayoutGroup>()->_itemSize = 1.1f;
  auto star = [](const char* name, Color tint) {
    // The tint is captured by value because the prefab's function can run after this call has
    // returned.
    return Prefab(name, [tint] {
      auto* s = GameObject::Create("Star");
      auto* sr = s->AddComponent<SpriteRenderer>();
      sr->set_sprite(Art::GetFitted("icon.star", {0.9f, 0.9f}));
      sr->set_color(tint);
      sr->set_sortingLayerName("Foreground");
      return s;
    });
  };
  auto* panel = stars->AddComponent<StarProgressPanel>();
  panel->initialStarTemplate = star("DimStar", Color(0.25f, 0.2f, 0.3f, 0.45f));
  panel->completedStarTemplate = star("Star", Color::white());
  return panel;
}

void BuildRound(Transform* parent, const Round& r) {
  auto* g = GameObject::Create(r.name, parent);
  // FoodFlipRound::Awake connects to the game only if the reference is already set, and that
  // happens near the end of this function. The object therefore stays inactive while it is put
  // together.
  g->SetActive(false);
  auto* round = g->AddComponent<FoodFlipRound>();

  // The whole view takes the taps, at the right moment: a press anywhere in the round (the
  // bar's colliders too) reaches the round's own trigger.
  auto* area = GameObject::Create("TapArea", g->transform());
  area->transform()->set_localPosition({0, 0, 1});
  area->AddComponent<BoxCollider2D>()->set_size({18.0f, 10.2f});
  g->AddComponent<EventTrigger>()
      ->Add(EventTriggerType::PointerDown)
      .AddPersistentListener<FoodFlipRound>(
          round, std::function<void(FoodFlipRound&, PointerEventData*)>([](FoodFlipRound& f, PointerEventData*) { f.OnTap(); }));

  auto* chef = U::ArtPicture("Chef", g->transform(), "character.chef", {3.6f, 5.2f}, {-5.6f, -1.2f, 0}, 5);
  (void)chef;
  U::ArtPicture("Stove", g->transform(), "food_flip.stove", {6.0f, 2.0f}, {1.4f, -3.3f, 0}, 4);
  auto* pan = U::ArtPicture("Pan", g->transform(), "container.pan_circle", {4.6f, 2.6f}, {1.4f, -2.5f, 0}, 6);
  // The food hangs under the pan, so it follows any motion of the pan; the small negative z keeps
  // it just in front.
  auto* food = U::ArtPicture("Food", pan->transform(), r.food, r.foodSize, {0, 0.25f, -0.01f}, 7);
  round->food = food->transform();

  auto* game = g->AddComponent<T::TapInTimeMiniGame>();
  game->animator = g->AddComponent<Animator>();
  game->animator->set_runtimeAnimatorController(AnimatorData::Load("Animators/FoodFlip/Cook"));
  game->correctAnimations = {"Flip", "Cheer"};
  game->wrongAnimations = {"Flop", "Wobble"};
  game->gamesLength = kStars;
  game->difficulties = Difficulties();
  game->selectedDifficulty = r.difficulty;
  game->tapInTimePanel = BuildBar(g->transform(), round);
  game->starProgressPanel = BuildStars(g->transform());
  round->game = game;
  round->burst = U::StarBurst("Burst", g->transform(), 24, 3.5f, 0.45f, Color(1, 0.85f, 0.3f, 1), Color(1, 0.6f, 0.4f, 1));

  U::HintFrom(round, &FoodFlipRound::TapPoint);
}

}  // namespace

void BuildFoodFlipScene(Scene&) {
  GameObject* root = U::BuildPlayRoot("FoodFlipSequence", "background.kitchen");
  const std::vector<Round> rounds = {
      {"Eggs", "food.fried_egg", {2.0f, 1.5f}, 0},
      {"Pizza", "food.pizza", {2.2f, 1.6f}, 1},
  };
  for (const Round& r : rounds) BuildRound(root->transform(), r);
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
}

}  // namespace game
