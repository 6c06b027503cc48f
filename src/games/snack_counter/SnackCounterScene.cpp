/*
 * Builds the snack counter under one root and wires its parts to a SnackCounterRound. Snack and
 * Customer make the goods and the animals; BuildRound places the shelves, customers, tray and
 * bubble, hands their components to the round and connects the template's events to its handlers.
 * From then on those events drive the game, and the walk to the door set up in Customer ends by
 * releasing the character, which closes the loop.
 */
#include "games/snack_counter/SnackCounterScene.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "games/snack_counter/SnackCounterRound.h"
#include "minigame/MiniGameAudioHandler.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "templates/helpers/WorldSpaceLayoutGroups.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game {

using namespace engine;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;
using MavoBase::GameUtils::Scripts::Basic::Container;
using SnackCounter::SnackCounterRound;
namespace O = MavoBase::GameTemplates::OrderCompletion::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// Used for both the picture and the collider, so a snack can be grabbed anywhere on its square.
constexpr float kSnackSize = 1.5f;
// Same height as kDoorSpot, so the walk is level: 7.4 units in WalkSeconds.
constexpr Vector3 kCounterSpot{-4.6f, -0.4f, 0};
constexpr Vector3 kDoorSpot{-12.0f, -0.4f, 0};

const std::vector<const char*>& Snacks() {
  static const std::vector<const char*> snacks = {
      "food.burger", "food.fries",     "food.hot_dog",  "food.donut",   "food.cupcake", "food.cookie",
      "food.ice_cream", "food.pizza",  "food.lemonade", "food.popcorn", "food.cake",    "food.pie_cherry",
  };
  return snacks;
}

// A snack on a shelf: what the child drags; it tilts a little once on the tray.
Prefab Snack(const char* art, int i) {
  // Drops the five characters of "food.", so "food.burger" becomes "burger"; an entry in Snacks
  // with another prefix length would get a wrong name.
  const std::string name = std::string(art).substr(5);
  // Captures by value, because the prefab keeps this function and can run it after Snack has
  // returned.
  return Prefab(name, [art, name, i] {
    auto* g = GameObject::Create(name);
    U::ArtPicture("Picture", g->transform(), art, {kSnackSize, kSnackSize}, {0, 0, 0}, 10);
    g->AddComponent<BoxCollider2D>()->set_size({kSnackSize, kSnackSize});
    g->AddComponent<SpriteRendererGroup>()->populateOnStart = true;
    auto* d = g->AddComponent<Draggable>();
    d->dragDelay = 0.05f;
    d->playCorrectFeedbackSound = true;
    d->playIncorrectFeedbackSound = true;
    auto* o = g->AddComponent<O::OrderObject>();
    o->ObjectDraggable = d;
    // Neighbours in the list lean opposite ways: the burger at 0 gets -8 degrees, the fries at 1
    // get 8.
    o->ObjectAngleOnAccept = {0, 0, i % 2 ? 8.0f : -8.0f};
    o->OverrideObjectScale = true;
    o->ObjectScale = {1, 1, 1};
    return g;
  });
}

// A customer: the front view while it orders, the same animal darker from the back as it goes.
O::OrderCharacter* Customer(Transform* parent, const char* name, const char* art, SnackCounterRound* round) {
  auto* g = GameObject::Create(name, parent);
  auto* c = g->AddComponent<O::OrderCharacter>();
  auto* front = U::ArtPicture("Front", g->transform(), art, {3.6f, 4.6f}, {0, 0, 0}, 3);
  auto* back = U::ArtPicture("Back", g->transform(), art, {3.6f, 4.6f}, {0, 0, 0}, 3);
  // The back view reuses the front art, so the tint is what tells the two apart.
  back->set_color(Color(0.55f, 0.5f, 0.6f, 1));
  back->gameObject()->SetActive(false);
  c->_frontCharacter = front->gameObject();
  c->_backCharacter = back->gameObject();
  // Takes the order, turns round and walks out; gone at the door.
  c->OnOrderAccept.AddPersistentListener<O::OrderCharacter>(
      c, std::function<void(O::OrderCharacter&)>([round = Ref<SnackCounterRound>(round)](O::OrderCharacter& ch) {
        if (ch._frontCharacter) ch._frontCharacter->SetActive(false);
        if (ch._backCharacter) ch._backCharacter->SetActive(true);
        // The walk ends well after this call, so its callback checks a Ref instead of holding a
        // bare pointer to the customer.
        Ref<O::OrderCharacter> ref(&ch);
        const Vector3 door = round ? round->doorSpot : Vector3{-12, 0, 0};
        // With the 0.4 s delay and the 0.9 s walk, the release comes about 1.3 s after the order
        // is accepted. The next customer waits for it, so a walk that never completes would stall
        // the round.
        tween::Move(ch.transform(), door, SnackCounterRound::WalkSeconds).SetDelay(0.4f).SetEase(Ease::InQuad).OnComplete([ref] {
          if (ref) ref->ReleaseCharacter();
        });
      }));
  // Inactive from the start, so the four animals don't all stand at the counter at once.
  g->SetActive(false);
  return c;
}

void BuildRound(Transform* parent) {
  auto* g = GameObject::Create("Counter", parent);
  // The round is assembled while inactive and is still inactive when BuildRound returns;
  // BuildSnackCounterScene then passes the root to PlayRoundsInTurn.
  g->SetActive(false);
  g->AddComponent<MiniGame>();
  g->AddComponent<MavoBase::Core::Scripts::MiniGameAudioHandler>();
  auto* round = g->AddComponent<SnackCounterRound>();
  round->counterSpot = kCounterSpot;
  round->doorSpot = kDoorSpot;

  // Two shelves of three places, one snack each.
  auto* shelves = GameObject::Create("Shelves", g->transform());
  auto* pool = shelves->AddComponent<O::ObjectPoolHandler>();
  for (int row = 0; row < 2; ++row) {
    const float y = row == 0 ? 1.3f : -1.3f;
    // The plank is centred on the middle column at x 4.9 and spans 1.2 to 8.6, which leaves room
    // beside the outer snacks, whose edges lie at 1.85 and 7.95.
    U::ArtPicture("Plank" + std::to_string(row + 1), shelves->transform(), "snack_counter.shelf", {7.4f, 0.62f}, {4.9f, y - 0.95f, 0}, 2);
    for (int col = 0; col < 3; ++col) {
      // Columns fall at x 2.6, 4.9 and 7.2, so snacks 1.5 wide keep a gap of 0.8 between them.
      const Vector3 at{2.6f + 2.3f * static_cast<float>(col), y, 0};
      // Beside the place, not in it: the shelf counts what is in its place.
      U::ArtPicture("Shadow" + std::to_string(row * 3 + col + 1), shelves->transform(), "ui.shadow", {1.6f, 0.4f},
              at + Vector3{0, -0.72f, 0}, 3);
      // Numbered from 1 across both rows: row 1, column 2 gives Spot6.
      auto* spot = GameObject::Create("Spot" + std::to_string(row * 3 + col + 1), shelves->transform());
      spot->transform()->set_localPosition(at);
      pool->_shelves.push_back({spot->transform(), 1});
    }
  }
  // Twelve kinds go to the pool for six places, so the shelves can't show them all at once.
  for (size_t i = 0; i < Snacks().size(); ++i) pool->_objectData.push_back(Snack(Snacks()[i], static_cast<int>(i)));
  round->pool = pool;

  auto* customers = GameObject::Create("Customers", g->transform());
  auto* manager = customers->AddComponent<O::CharacterManager>();
  manager->_avoidConsecutiveIdenticalCharacters = true;
  const std::vector<std::pair<const char*, const char*>> animals = {
      {"Bear", "character.customer_bear"}, {"Bunny", "character.customer_bunny"},
      {"Cat", "character.customer_cat"},   {"Frog", "character.customer_frog"}};
  for (const auto& [name, art] : animals) manager->_characterList.emplace_back(Customer(customers->transform(), name, art, round));
  round->characters = manager;

  // The tray on the counter in front of the customer, and what was put on it.
  auto* trayObj = GameObject::Create("Tray", g->transform());
  // Shares its x with kCounterSpot, so a change to one needs the same change to the other to keep
  // the tray in front of the customer.
  trayObj->transform()->set_localPosition({-4.6f, -3.1f, 0});
  auto* trayPicture = trayObj->AddComponent<SpriteRenderer>();
  trayPicture->set_sprite(Art::GetFitted("utensil.tray", {5.2f, 2.0f}));
  trayPicture->sortingOrder = 6;
  // Taller than the 2.0 the picture is fitted to, so the tray's collider reaches slightly past the
  // art.
  trayObj->AddComponent<BoxCollider2D>()->set_size({5.2f, 2.4f});
  auto* content = GameObject::Create("Content", trayObj->transform());
  auto* tray = trayObj->AddComponent<Container>();
  tray->tagToCompare = O::OrderManager::CorrectTag;
  tray->storageParent = content->transform();
  tray->useFixedPositions = true;
  // Three places for the largest order of three, so raising _maxOrderObjectCount needs more places
  // here. The small steps in z keep neighbouring snacks off the same depth.
  tray->fixedPositions = {{-1.4f, 0.3f, -0.01f}, {0, 0.4f, -0.02f}, {1.4f, 0.3f, -0.03f}};
  tray->animate = true;
  tray->animationType = Container::AnimationType::Jump;
  tray->jumpHeight = 0.8f;
  round->tray = tray;

  // The thought bubble, its icons in a row; the icons draw at the order template's order, so
  // the cloud goes under them.
  auto* bubble = GameObject::Create("Bubble", g->transform());
  bubble->transform()->set_localPosition({-1.3f, 2.3f, 0});
  U::ArtPicture("Cloud", bubble->transform(), "ui.thought_bubble", {5.0f, 3.0f}, {0, 0, 0}, O::OrderManager::IconOrder - 1);
  auto* icons = GameObject::Create("Order", bubble->transform());
  icons->transform()->set_localPosition({0, 0.15f, -0.01f});
  icons->transform()->set_localScale({0.7f, 0.7f, 1});
  icons->AddComponent<U::WorldSpaceHorizontalLayoutGroup>()->_itemSize = 1.6f;
  // Hidden until OnOrderCreated shows it; OnOrderComplete hides it again.
  bubble->SetActive(false);
  round->bubble = bubble;

  auto* orders = g->AddComponent<O::OrderManager>();
  orders->_objectPoolHandler = pool;
  orders->_minOrderObjectCount = 1;
  orders->_maxOrderObjectCount = 3;
  orders->_orderDisplayTransform = icons->transform();
  // The same node the tray stores into, so the order manager and the tray work on one set of
  // delivered snacks.
  orders->_containerContentTransform = content->transform();
  round->orders = orders;

  // The loop: arrival, order, deliveries, accept, exit, next.
  manager->OnCharacterInitialize.AddPersistentListener<SnackCounterRound>(round, &SnackCounterRound::OnCustomerCame);
  orders->OnOrderCreated.AddPersistentListener<SnackCounterRound>(round, &SnackCounterRound::OnOrderCreated);
  orders->OnOrderComplete.AddPersistentListener<SnackCounterRound>(round, &SnackCounterRound::OnOrderComplete);
  // Fired after the walk-out in Customer, so the tray is cleared and the next customer called once
  // the last one has reached the door.
  manager->OnCharacterRelease.AddPersistentListener<SnackCounterRound>(round, &SnackCounterRound::OnCustomerLeft);

  // OnOrderComplete moves the burst above the tray before playing it, so its place here doesn't
  // matter.
  round->burst = U::StarBurst("Burst", g->transform(), 26, 3.8f, 0.5f, Color(1, 0.85f, 0.3f, 1), Color(1, 0.55f, 0.7f, 1));
  U::HintFrom(round, &SnackCounterRound::NextDrag);
}

}  // namespace

void BuildSnackCounterScene(Scene&) {
  GameObject* root = U::BuildPlayRoot("SnackCounterSequence", "snack_counter.cafe");
  // The round goes under the root before PlayRoundsInTurn is given that root.
  BuildRound(root->transform());
  U::PlayRoundsInTurn(root, 1);
}

}  // namespace game
