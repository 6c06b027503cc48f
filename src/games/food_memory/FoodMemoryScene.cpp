/*
 * Builds the memory rounds as sleeping objects under one play root and has them played in turn.
 * Each round gives the manager a card template, a board, a grid and the food pictures; the
 * template itself carries no food. The round component comes after the manager and the preview,
 * because its Start relies on cards that the manager's Start has dealt.
 */
#include "games/food_memory/FoodMemoryScene.h"

#include <string>
#include <vector>

#include "games/food_memory/FoodMemoryRound.h"
#include "minigame/touch/Tappable.h"
#include "templates/memory_match/MemoryCard.h"
#include "templates/helpers/PlayScene.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using FoodMemory::FoodMemoryRound;
using MavoBase::Core::Scripts::MiniGame;
namespace MM = MavoBase::GameTemplates::MemoryMatch::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// A grid holds two cards for each picture: 3 x 2 cells go with 3 pictures, 4 x 2 with 4 and 4 x 3
// with 6. Keep columns * rows at twice the pictures when changing a round.
struct Round {
  const char* name;
  int columns, rows;
  float cardSize;
  std::vector<std::string> pictures;
};

// The sprite may be null, as for the card's front, which starts without a picture.
SpriteRenderer* Face(const char* name, Transform* parent, std::shared_ptr<Sprite> sprite, int order) {
  auto* sr = GameObject::Create(name, parent)->AddComponent<SpriteRenderer>();
  sr->set_sprite(std::move(sprite));
  sr->sortingOrder = order;
  return sr;
}

// A card: its face card, the food on it and the back that hides both until it turns.
Prefab CardTemplate(float size) {
  // The size is captured by value, because the builder can run after this function has returned.
  return Prefab("Card", [size] {
    auto* g = GameObject::Create("Card");
    g->AddComponent<BoxCollider2D>()->set_size({size, size});
    Face("Body", g->transform(), Art::GetFitted("memory.card_front", {size, size}), 1);
    auto* front = Face("Front", g->transform(), nullptr, 2);
    // Seen from behind once the card has turned: the food reads the right way round.
    front->transform()->set_localEulerAngles({0, 180, 0});
    auto* back = Face("Back", g->transform(), Art::GetFitted("memory.card_back", {size, size}), 3);
    g->AddComponent<MavoBase::GameUtils::Scripts::Tappable>();
    auto* card = g->AddComponent<MM::MemoryCard>();
    card->_frontFace = front;
    card->_backFace = back;
    // The back has the highest sorting order, and turning the card does not change that, so a back
    // left showing would still cover the food.
    card->_hideBackFaceOnFlip = true;
    return g;
  });
}

void BuildRound(Transform* parent, const Round& r) {
  auto* g = GameObject::Create(r.name, parent);
  g->AddComponent<MiniGame>();
  auto* board = GameObject::Create("Board", g->transform());
  // Must stay ahead of FoodMemoryRound in the order of adding, so that the cards exist when the
  // round subscribes to them.
  auto* manager = g->AddComponent<MM::MemoryMatchManager>();
  manager->_cardTemplate = CardTemplate(r.cardSize);
  manager->_cardBoardTransform = board->transform();
  manager->_cardGridDimensions = {r.columns, r.rows};
  // Spacing grows with the card: a 2.5 card gives 2.95.
  manager->_cardSpacing = r.cardSize * 1.18f;
  // The food takes 72 percent of the card: 1.8 on a 2.5 card, which leaves a border of 0.35 on
  // every side.
  const float picture = r.cardSize * 0.72f;
  for (const std::string& key : r.pictures) manager->_frontFaceSprites.push_back(Art::GetFitted(key, {picture, picture}));
  auto* preview = g->AddComponent<Scripts::MiniGames::MemoryCardGame::InititalCardFlip>();
  preview->_cardObjectParent = board;
  auto* hint = g->AddComponent<Common::Scripts::IdleHint>();
  auto* round = g->AddComponent<FoodMemoryRound>();
  round->manager = manager;
  round->preview = preview;
  round->hint = hint;
  // Below the game screen's buttons: the grid sits a little low.
  board->transform()->set_localPosition({0, -0.5f, 0});
  // By now all refs are set, so the round wakes complete when the sequence activates it.
  g->SetActive(false);
}

}  // namespace

void BuildFoodMemoryScene(Scene&) {
  auto* root = U::BuildPlayRoot("FoodMemorySequence", "background.kitchen");
  const std::vector<Round> rounds = {
      {"FruitCards", 3, 2, 2.5f, {"ingredient.apples", "ingredient.banana", "ingredient.orange"}},
      {"SweetCards", 4, 2, 2.4f, {"food.cupcake", "food.donut", "food.cookie", "food.ice_cream"}},
      {"LunchCards", 4, 3, 2.0f, {"food.pizza", "food.burger", "food.fries", "food.hot_dog", "food.spaghetti", "ingredient.carrot"}},
  };
  for (const Round& r : rounds) BuildRound(root->transform(), r);
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
}

}  // namespace game
