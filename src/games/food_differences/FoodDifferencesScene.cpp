/*
 * Lays out two rounds, each a pair of pictures made from one list of items. The left picture shows
 * the items as listed, and the right one applies their changes. Tap zones are made for the items
 * marked as differences and put under the left picture only, where FindTheDifference looks for
 * them by name. The game, the sounds and the hint are then wired together, and the rounds are
 * handed over to be played in turn.
 */
#include "games/food_differences/FoodDifferencesScene.h"

#include <optional>
#include <string>
#include <vector>

#include "games/food_differences/FoodDifferencesRound.h"
#include "minigame/touch/Tappable.h"
#include "templates/find_the_difference/FindTheDifference.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using FoodDifferences::FoodDifferencesRound;
using MavoBase::GameTemplates::FindTheDifference::Scripts::FindTheDifference;
using MavoBase::GameUtils::Scripts::Tappable;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// Used for both the card's sprite and its collider, so the area that takes a miss is the card as
// drawn.
const Vector2 kCard{7.4f, 6.2f};
constexpr float kPictureX = 4.0f, kPictureY = -0.55f;

// One thing on the table; on the right picture it may be another, tinted, turned or gone.
struct Item {
  const char* art;
  Vector2 at;
  float size;
  // The right picture's change, when the item is a difference.
  bool difference = false;
  // This and the fields below change only the right picture. They make no tap zone: an item that
  // uses one must also set difference, or the change can be seen but not found.
  const char* otherArt = nullptr;  // another drawing
  std::optional<Color> tint;
  // Degrees about z; zero leaves the item as it is.
  float turn = 0;
  // Wins over the other changes, as the item is skipped before they are looked at.
  bool gone = false;
};

struct Round {
  const char* name;
  std::vector<Item> items;
};

SpriteRenderer* Drawing(const char* name, Transform* parent, const char* art, Vector2 at, float size, int order) {
  auto* sr = GameObject::Create(name, parent)->AddComponent<SpriteRenderer>();
  sr->set_sprite(Art::GetFitted(art, {size, size}));
  sr->transform()->set_localPosition({at, 0});
  sr->sortingOrder = order;
  return sr;
}

// A picture: its card (the "Renderer", taking the taps that find nothing) and the food on it.
GameObject* Picture(const char* name, Transform* parent, float x, const Round& r, bool right) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_position({x, kPictureY, 0});
  auto* card = GameObject::Create("Renderer", g->transform());
  auto* sr = card->AddComponent<SpriteRenderer>();
  sr->set_sortingLayerName("Background");
  // Below the difference zones, which draw nothing: they take their taps first.
  sr->sortingOrder = -5;
  card->AddComponent<BoxCollider2D>()->set_size(kCard);
  card->AddComponent<Tappable>();
  auto* food = GameObject::Create("Food", g->transform());
  int order = 1;
  for (const Item& item : r.items) {
    // A skipped item uses up no sorting order. In the lunch round the carrot gets 7 on the left
    // and 6 on the right, but the items keep their order among themselves.
    if (right && item.gone) continue;
    const char* art = right && item.otherArt ? item.otherArt : item.art;
    // The object is named after the left picture's art even when another drawing is shown.
    auto* d = Drawing(item.art, food->transform(), art, item.at, item.size, order++);
    if (right && item.tint) d->set_color(*item.tint);
    if (right && item.turn != 0) d->transform()->set_localEulerAngles({0, 0, item.turn});
  }
  return g;
}

void BuildRound(Transform* parent, const Round& r) {
  auto* g = GameObject::Create(r.name, parent);
  // Switched off first, so the round is inactive all the while its components are added and wired.
  g->SetActive(false);
  auto* left = Picture("Image1", g->transform(), -kPictureX, r, false);
  auto* right = Picture("Image2", g->transform(), kPictureX, r, true);
  // Uses the game's own constant for the name, so that the two cannot drift apart.
  auto* zones = GameObject::Create(FindTheDifference::DifferencesName, left->transform());
  int k = 0;
  for (const Item& item : r.items) {
    if (!item.difference) continue;
    // The number counts differences, not items: at breakfast the cupcake is the fourth item but
    // becomes Difference0, followed by the cherries and the donut.
    auto* zone = GameObject::Create("Difference" + std::to_string(k++), zones->transform());
    zone->transform()->set_localPosition({item.at, 0});
    // A little more than half the item's size. For the 1.5 cupcake the zone is 1.65 across, and
    // the circle below, 3.9 at full scale, is 1.95 at half scale and so surrounds it.
    zone->AddComponent<CircleCollider2D>()->set_radius(item.size * 0.55f);
    auto* circle = GameObject::Create("Circle", zone->transform())->AddComponent<SpriteRenderer>();
    // Drawn twice the zone's size: the circle pops in at half scale.
    circle->set_sprite(Art::GetFitted("differences.circle", {item.size * 2.6f, item.size * 2.6f}));
    circle->set_sortingLayerName("Midground");
    circle->sortingOrder = 10;
    zone->AddComponent<Tappable>();
  }

  auto* panel = U::StarPanel(g->transform(), 0.8f, Color(0.35f, 0.35f, 0.4f, 0.55f));
  panel->transform()->set_position({0, 3.45f, 0});

  auto* game = g->AddComponent<FindTheDifference>();
  game->image1Transform = left->transform();
  game->image2Transform = right->transform();
  game->starProgressPanel = panel;
  game->image1Sprite = game->image2Sprite = Art::GetFitted("differences.card", kCard);
  // Its Start relies on the game's Start having run, so it goes on after the game.
  auto* round = g->AddComponent<FoodDifferencesRound>();
  round->game = game;
  round->hint = g->AddComponent<Common::Scripts::IdleHint>();
}

}  // namespace

void BuildFoodDifferencesScene(Scene&) {
  auto* root = U::BuildPlayRoot("FoodDifferencesSequence", "background.kitchen");
  // The items are filled in by position, so nullptr and std::nullopt hold the places of unused
  // changes: the pizza passes both to reach its turn of 90, the cherries also a turn of 0 to reach
  // gone. Breakfast has three differences and lunch four. Later items get higher sorting orders,
  // so the plate and tray come first to lie under the food.
  const std::vector<Round> rounds = {
      {"BreakfastTable",
       {{"utensil.plate", {0, -1.6f}, 3.0f},
        {"food.cake", {0, -1.2f}, 1.9f},
        {"ingredient.apples", {-2.3f, 1.5f}, 1.5f},
        {"food.cupcake", {2.3f, 1.5f}, 1.5f, true, "food.ice_cream"},
        {"ingredient.cherries", {0, 1.7f}, 1.3f, true, nullptr, std::nullopt, 0, true},
        {"ingredient.banana", {-2.4f, -1.5f}, 1.4f},
        {"food.donut", {2.4f, -1.5f}, 1.4f, true, nullptr, Color(0.55f, 0.8f, 1, 1)}}},
      {"LunchTable",
       {{"utensil.tray", {0, -1.7f}, 3.4f},
        {"food.burger", {-1.0f, -1.4f}, 1.6f, true, "food.hot_dog"},
        {"food.fries", {1.1f, -1.4f}, 1.5f},
        {"food.pizza", {-2.3f, 1.4f}, 1.6f, true, nullptr, std::nullopt, 90},
        {"food.lemonade", {0, 1.6f}, 1.5f},
        {"ingredient.tomato", {2.4f, 1.5f}, 1.2f, true, nullptr, std::nullopt, 0, true},
        {"ingredient.carrot", {-2.6f, -1.6f}, 1.2f},
        {"food.cookie", {2.6f, -1.6f}, 1.1f, true, nullptr, Color(1, 0.6f, 0.6f, 1)}}},
  };
  // Each round is built inactive beneath the root, in the order of the list.
  for (const Round& r : rounds) BuildRound(root->transform(), r);
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
}

}  // namespace game
