/*
 * Builds the fruit basket scene in code: a root that plays the rounds in turn and, under it, one
 * inactive object per round. Each round owns its spawner, basket, star row, burst and idle hint.
 * The fruit are prefabs whose lambdas assemble the object, and a trigger area inside the basket
 * passes what enters it to the round's OnCatch, which decides whether it counts.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "games/fruit_basket/FruitBasketGame.h"
#include "minigame/touch/IdleHint.h"
#include "minigame/touch/SmallHelpers.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "templates/helpers/PlayScene.h"
#include "templates/basket_catch/SimpleRigidbody2D.h"
#include "templates/helpers/Rewards.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using FruitBasket::FruitBasketRound;
using MavoBase::Core::Scripts::MiniGame;
namespace BC = MavoBase::GameTemplates::BasketCatchFallingObjects::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

constexpr float kFruitSize = 1.3f;
// Also the number of catches that ends a round, since each catch fills one star.
constexpr int kStars = 5;
constexpr const char* kFruitTag = "Fruit";

// The art keys are bare pointers that the fruit prefabs keep, so use string literals, which live
// as long as the program.
struct Round {
  const char* name;
  std::vector<const char*> fruit;
};

// A falling fruit: a body that falls slowly, pushed a little sideways and spinning.
Prefab Fruit(const char* art) {
  return Prefab("Fruit", [art] {
    auto* g = GameObject::Create("Fruit");
    auto* body = g->AddComponent<Rigidbody2D>();
    body->set_gravityScale(0.25f);
    // The radius is 1.3 * 0.4 = 0.52, a little inside the picture's half size of 0.65, so a fruit
    // has to overlap visibly before it touches.
    g->AddComponent<CircleCollider2D>()->set_radius(kFruitSize * 0.4f);
    g->AddComponent<Rigidbody2DTriggers>()->_tagToCompare = kFruitTag;
    auto* picture = GameObject::Create("Picture", g->transform())->AddComponent<SpriteRenderer>();
    picture->set_sprite(Art::GetFitted(art, {kFruitSize, kFruitSize}));
    picture->sortingOrder = 5;
    MavoBase::GameUtils::Scripts::GroupOf(g);
    auto* thrower = g->AddComponent<BC::SimpleRigidbody2D>();
    thrower->haveInitialDeviation = true;
    thrower->minDeviation = -0.15f;
    thrower->maxDeviation = 0.15f;
    thrower->force = 0.4f;
    thrower->haveInitialAngularVelocity = true;
    thrower->angularVelocityRange = {-40.0f, 40.0f};
    return g;
  });
}

GameObject* BuildRound(Transform* parent, const Round& r) {
  auto* g = GameObject::Create(r.name, parent);
  // Added before the round because FruitBasketRound::Awake looks for it on this same object.
  g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<FruitBasketRound>();

  auto* spawnerObj = GameObject::Create("Spawner", g->transform());
  auto* spawner = spawnerObj->AddComponent<BC::SimpleObjectSpawner>();
  for (int i = 0; i < 4; ++i) {
    auto* point = GameObject::Create("Point" + std::to_string(i + 1), spawnerObj->transform());
    // The points stand at x = -5.4, -1.8, 1.8 and 5.4, all within the 7 units the basket can
    // travel to either side.
    point->transform()->set_position({-5.4f + 3.6f * static_cast<float>(i), 5.8f, 0});
    spawner->spawnPoints.emplace_back(point->transform());
  }
  for (const char* art : r.fruit) spawner->objectsToSpawn.push_back(Fruit(art));
  // One fruit in the air at a time (it falls in under three seconds), a calm rhythm for small hands.
  spawner->spawnPointAsync = false;
  spawner->spawnIntervalRange = {3.0f, 3.8f};
  round->spawner = spawner;

  auto* basketObj = GameObject::Create("Basket", g->transform());
  basketObj->transform()->set_position({0, -2.9f, 0});
  auto* basketBody = basketObj->AddComponent<Rigidbody2D>();
  // Kinematic, so gravity leaves the basket alone and its place comes from FollowFinger.
  basketBody->set_bodyType(RigidbodyType2D::Kinematic);
  auto* picture = basketObj->AddComponent<SpriteRenderer>();
  picture->set_sprite(Art::GetFitted("container.basket", {3.2f, 2.4f}));
  picture->sortingOrder = 40;
  // Taken by a finger anywhere on it; fruit goes through it into the inside.
  auto* hold = basketObj->AddComponent<BoxCollider2D>();
  hold->set_size({3.2f, 2.2f});
  hold->set_isTrigger(true);
  auto* inside = GameObject::Create("Inside", basketObj->transform());
  // The centre lies at -2.9 + 0.4 = -2.5, so the 0.8 high area spans -2.9 to -2.1. That is well
  // above groundY (-4.2), so a fruit meets the catch area before it can count as missed.
  inside->transform()->set_localPosition({0, 0.4f, -0.01f});
  auto* area = inside->AddComponent<BoxCollider2D>();
  // Narrower than the 3.2 wide picture, so a fruit that only brushes the rim is not caught.
  area->set_size({2.2f, 0.8f});
  area->set_isTrigger(true);
  auto* catcher = inside->AddComponent<Rigidbody2DTriggers>();
  catcher->_tagToCompare = kFruitTag;
  auto* basket = basketObj->AddComponent<BC::Basket>();
  basket->containerArea = area;
  basket->basketSize = 6;
  basket->objectScale = 0.8f;
  catcher->OnTriggerEnter.AddPersistentListener<FruitBasketRound>(
      round, std::function<void(FruitBasketRound&, Collider2D*)>([](FruitBasketRound& r, Collider2D* c) { r.OnCatch(c); }));
  round->basket = basket;

  round->starRow = U::StarRow::Build(g->transform(), kStars);
  round->burst = U::StarBurst("Burst", g->transform(), 24, 3.5f, 0.45f, Color(1, 0.85f, 0.3f, 1), Color(1, 0.5f, 0.4f, 1));
  auto* hint = g->AddComponent<Common::Scripts::IdleHint>();
  // The hint holds a Ref and tests it on each call, so a destroyed round simply gives no gesture.
  hint->gesture = [self = Ref<FruitBasketRound>(round)]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    if (!self || !self->basket) return std::nullopt;
    std::optional<Vector3> to = self->FruitToCatch();
    if (!to) return std::nullopt;
    // FruitToCatch changes only x, so the hand slides level: with the basket at (0, -2.9) and a
    // fruit at x = 3, it goes to (3, -2.9).
    return Common::Scripts::IdleHint::Gesture{self->basket->transform()->position(), *to};
  };
  // Rounds start inactive so that two of them don't drop fruit at the same time.
  g->SetActive(false);
  return g;
}

}  // namespace

void BuildFruitBasketScene(Scene&) {
  auto* root = U::BuildPlayRoot("FruitBasketSequence", "background.selection");

  const std::vector<Round> rounds = {
      {"Orchard", {"ingredient.apples", "ingredient.pear", "ingredient.orange", "ingredient.cherries"}},
      {"Tropics", {"ingredient.banana", "ingredient.pineapple", "ingredient.watermelon", "ingredient.lemon"}},
  };
  // The count comes from the list the loop below builds from, so a new round needs only a new
  // entry above.
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
  for (const Round& r : rounds) BuildRound(root->transform(), r);
}

}  // namespace game
