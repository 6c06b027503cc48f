/*
 * Builds the conveyor-belt food game: dish templates, the moving belt, two customers' places and
 * the idle hint. The manager receives the templates, the spawn point and the belt, while each side
 * gets a container, a set of possible customers and a thought bubble. A dish and a customer's wish
 * meet through tags: a dish carries the name of its food type, and the hint looks for a container
 * with the same tag. Starting the mini-game starts the manager and then shows a character on
 * either side. Several tables are read by index, so their order counts.
 */
#include <memory>
#include <string>
#include <vector>

#include "games/open_ended/FoodGame.h"
#include "games/open_ended/OpenEndedScenes.h"
#include "games/open_ended/SceneBits.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "engine/core/runtime.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"

namespace game::OpenEnded {

using namespace engine;
namespace F = DarazerIzod::OpenEndedGames::FoodGame::Scripts;
using F::FoodGameCharacter;
using F::FoodGameItem;
using F::FoodGameManager;
using FoodType = FoodGameManager::FoodType;
using PlateType = FoodGameItem::PlateType;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;
using MavoBase::GameUtils::Scripts::Basic::Container;

namespace {

constexpr float kBeltY = -2.9f;
constexpr float kDishSize = 1.9f;
constexpr float kCustomerHeight = 4.4f;
// The belt's slats repeat at a spacing that divides its whole trip, so its loop has no seam.
constexpr int kSlatsPerTrip = 40;

struct Dish {
  FoodType type;
  const char* picture;
  int kind;  // 0 eaten, 1 juice, 2 boba tea
  // Says whether BuildDish() draws a plate under the food. The plate type below is passed to the
  // item either way: the fruit salad has no separate plate but still carries PurpleBowl.
  bool plate;
  PlateType plateType;
};

// Built on the first call and shared afterwards. A dish added here gets its template and its place
// in the manager's food list without further code.
const std::vector<Dish>& Menu() {
  static const std::vector<Dish> menu = {
      {FoodType::Sandwich, "open_ended.sandwich", 0, true, PlateType::GreenPlate},
      {FoodType::VegRoll, "open_ended.veg_roll", 0, true, PlateType::PurplePlate},
      {FoodType::Sushi, "open_ended.sushi", 0, true, PlateType::GreenPlate},
      {FoodType::Foodart, "open_ended.food_art", 0, true, PlateType::PurplePlate},
      {FoodType::TomatoSoup, "open_ended.tomato_soup", 0, false, PlateType::GreenPlate},
      {FoodType::Rice, "open_ended.rice", 0, false, PlateType::GreenPlate},
      {FoodType::BobaTea, "open_ended.boba_tea", 2, false, PlateType::GreenPlate},
      {FoodType::Ramen, "open_ended.ramen", 0, false, PlateType::GreenPlate},
      {FoodType::Juice, "open_ended.juice_cup", 1, false, PlateType::GreenPlate},
      {FoodType::Hotdog, "food.hot_dog", 0, true, PlateType::GreenPlate},
      {FoodType::Cupcake, "food.cupcake", 0, true, PlateType::PurplePlate},
      {FoodType::Cupcake2, "open_ended.cupcake2", 0, true, PlateType::GreenPlate},
      {FoodType::Burger, "food.burger", 0, true, PlateType::PurplePlate},
      {FoodType::Fries, "food.fries", 0, false, PlateType::GreenPlate},
      {FoodType::FruitSalad, "open_ended.fruit_salad", 0, false, PlateType::PurpleBowl},
  };
  return menu;
}

// The plates and bowls left when a dish is eaten, one per plate type, in the type's order.
struct PlateLook {
  const char* picture;
  // Lets one picture serve several types: the two plates share a picture and differ by colour
  // alone.
  Color tint;
};
// Read with the plate type cast to an index, without a bounds check. A new plate type needs its
// entry here at the matching position.
const std::vector<PlateLook>& Plates() {
  static const std::vector<PlateLook> plates = {
      {"open_ended.plate", Color(0.55f, 0.85f, 0.45f, 1)}, {"open_ended.plate", Color(0.75f, 0.55f, 0.95f, 1)},
      {"open_ended.bowl", Color(0.75f, 0.55f, 0.95f, 1)},  {"open_ended.bowl", Color(0.95f, 0.4f, 0.4f, 1)},
      {"open_ended.bowl", Color(0.45f, 0.65f, 0.98f, 1)},  {"open_ended.bowl_printed", Color(0.45f, 0.65f, 0.98f, 1)},
  };
  return plates;
}

GameObject* BuildDish(const Dish& d) {
  auto* g = GameObject::Create("Dish_" + FoodGameManager::Name(d.type));
  auto* picture = Sprite("Picture", g->transform(), Art::GetFitted(d.picture, {kDishSize, kDishSize}), {0, 0.1f}, 11);
  picture->set_sortingLayerName("Background");
  std::vector<Ref<SpriteRenderer>> renderers{picture};
  if (d.plate) {
    const PlateLook& look = Plates()[static_cast<size_t>(d.plateType)];
    // 1.2 and 0.6 of the dish size give a box of 2.28 x 1.14 units, wider than the food but flat.
    // The plate's order of 10 keeps it behind the food at 11.
    auto* plate = Sprite("Plate", g->transform(), Art::GetFitted(look.picture, {kDishSize * 1.2f, kDishSize * 0.6f}),
                         {0, -0.65f}, 10);
    plate->set_color(look.tint);
    plate->set_sortingLayerName("Background");
    renderers.emplace_back(plate);
  }
  g->AddComponent<BoxCollider2D>()->set_size({kDishSize, kDishSize});
  auto* body = g->AddComponent<Rigidbody2D>();
  // Kinematic, so gravity does not pull the dish off the belt.
  body->set_isKinematic(true);
  // Holds the food and, where there is one, the plate, so that both can be treated as one picture.
  g->AddComponent<SpriteRendererGroup>()->spriteRenderers = renderers;
  auto* drag = g->AddComponent<Draggable>();
  // The food type's name is the tag, and a customer's container must carry the same one for the
  // dish to fit.
  drag->tagToCompare = FoodGameManager::Name(d.type);
  drag->onIncorrectHandle = Draggable::ObjectResetType::None;
  drag->playCorrectFeedbackSound = true;
  drag->playIncorrectFeedbackSound = true;
  auto* item = g->AddComponent<FoodGameItem>();
  item->_spriteRenderer = picture;
  item->_hasPlate = d.plate;
  item->_plateType = d.plateType;
  item->_foodTypeValue = d.kind;
  item->_rb2D = body;
  item->_draggable = drag;
  // Starts with no width or height: a new dish is invisible until it is scaled up.
  g->transform()->set_localScale({0, 0, 1});
  return g;
}

// Moves a picture to the background sorting layer and hands it back, so that calls can be chained.
// Dishes use the same layer with orders 10 and 11, which puts them in front of the belt, the
// customers and the bubbles.
SpriteRenderer* Back(SpriteRenderer* r, int order) {
  r->set_sortingLayerName("Background");
  r->sortingOrder = order;
  return r;
}

FoodGameCharacter* BuildSide(Transform* game, bool left, const std::vector<const char*>& who) {
  // The right side mirrors the left: x offsets change sign and the pictures are flipped.
  float x = left ? -5.4f : 5.4f;
  auto* side = GameObject::Create(left ? "LeftCustomer" : "RightCustomer", game);
  side->transform()->set_localPosition({x, -5.0f, 0});
  auto* reach = side->AddComponent<BoxCollider2D>();
  reach->set_size({3.6f, kCustomerHeight});
  // Raised by 0.9 like the customers below, so the drop area, as high as a customer, lies over the
  // body.
  reach->set_offset({0, 0.9f});
  auto* container = side->AddComponent<Container>();
  // Closed at first, so a dish cannot be given before the customer has a wish. The idle hint also
  // passes over a side that is not accepting.
  container->SetAcceptObjects(false);
  container->animate = true;
  container->animationType = Container::AnimationType::Jump;
  container->animDuration = 0.4f;
  auto* character = side->AddComponent<FoodGameCharacter>();
  character->_isOnLeft = left;
  character->_container = container;
  // Dishes taken by the container are kept under this point, 1.2 units from the customer towards
  // the middle of the scene.
  auto* table = GameObject::Create("Table", side->transform());
  table->transform()->set_localPosition({left ? 1.2f : -1.2f, -0.9f, 0});
  container->storageParent = table->transform();

  Back(Picture("Shadow", side->transform(), "ui.shadow", 0.6f, {0, -1.0f}, 0), 0);
  // Slightly above the body's centre: 4.4 * 0.05 = 0.22.
  float mouthY = kCustomerHeight * 0.05f;
  // The possible customers stand on the same spot, each inactive, so one can be shown in place of
  // another. Every one has its own mouth, animator and cups.
  for (const char* name : who) {
    auto* customer = GameObject::Create(std::string("Customer_") + name, side->transform());
    customer->transform()->set_localPosition({0, 0.9f, 0});
    auto* body = Picture("Body", customer->transform(), std::string("character.customer_") + name, kCustomerHeight, {0, 0}, 1);
    Back(body, 1);
    body->flipX = !left;
    Back(Picture("Mouth", customer->transform(), "open_ended.mouth", 0.42f, {0, mouthY}, 2), 2);
    GiveCustomerAnimator(customer);
    auto* mouth = GameObject::Create("MouthTransform", customer->transform());
    mouth->transform()->set_localPosition({0, mouthY, 0});
    auto* cups = GameObject::Create("DrinkingObjects", customer->transform());
    cups->transform()->set_localPosition({left ? 1.1f : -1.1f, -0.9f, 0});
    Back(Picture("JuiceCup", cups->transform(), "open_ended.juice_cup", 1.3f, {0, 0}, 6), 6)->gameObject()->SetActive(false);
    Back(Picture("BobaCup", cups->transform(), "open_ended.boba_tea", 1.4f, {0, 0}, 6), 6)->gameObject()->SetActive(false);
    // The animator is looked up here, so GiveCustomerAnimator() has to come earlier.
    character->_characters.push_back({customer->GetComponent<Animator>(), mouth->transform(), cups->transform()});
    customer->SetActive(false);
  }
  auto* defaultMouth = GameObject::Create("DefaultMouth", side->transform());
  // Measured from the side and not from a customer, so the customers' own 0.9 is added: 0.9 + 0.22
  // = 1.12, the same height as their mouths.
  defaultMouth->transform()->set_localPosition({0, 0.9f + mouthY, 0});
  character->_defaultMouth = defaultMouth->transform();
  auto* plates = GameObject::Create("Plates", side->transform());
  // One plate for each look, on one spot and in the order of Plates(), so a plate type can serve
  // as index into _plateObjects.
  for (size_t i = 0; i < Plates().size(); ++i) {
    auto* p = Back(Sprite("Plate" + std::to_string(i), plates->transform(),
                          Art::GetFitted(Plates()[i].picture, {kDishSize * 1.2f, kDishSize * 0.6f}), {0, -1.6f}, 5), 5);
    p->set_color(Plates()[i].tint);
    character->_plateObjects.emplace_back(p->gameObject());
  }
  // Hides the whole group through its parent; the single plates stay active beneath it.
  plates->SetActive(false);

  auto* bubble = GameObject::Create("ThoughtBubble", side->transform());
  bubble->transform()->set_localPosition({left ? 2.9f : -2.9f, 2.6f, 0});
  auto* cloud = Back(Picture("Cloud", bubble->transform(), "ui.thought_bubble", 2.6f, {0, 0}, 7), 7);
  cloud->flipX = !left;
  // Has no sprite yet, because the food depends on the wish. Its order of 8 puts it in front of
  // the cloud at 7.
  auto* food = Back(Sprite("ThoughtFood", bubble->transform(), nullptr, {0, 0.05f}, 8), 8);
  food->transform()->set_localScale({0.75f, 0.75f, 1});
  // Scaled to nothing, so the bubble is out of sight until it is opened.
  bubble->transform()->set_localScale({0, 0, 1});
  character->_thoughtBubble = bubble->transform();
  character->_thoughtFood = food;
  return character;
}

// The game's clips under the names the game plays them by.
std::vector<Ref<SoundsAsset>> Sounds() {
  // Owns the sound assets; the references returned below point at them. Holding them by unique_ptr
  // keeps their addresses fixed while the vector grows.
  struct Owned {
    std::vector<std::unique_ptr<SoundsAsset>> assets;
  };
  // Its address, not its value, is the key under which the runtime keeps the assets.
  static const char key = 0;
  auto owned = Runtime::Get().Local<Owned>(&key, [] {
    auto o = std::make_shared<Owned>();
    auto add = [&o](const std::string& name, AudioClip* clip) {
      auto a = std::make_unique<SoundsAsset>();
      a->set_name(name);
      a->audioClipName = name;
      a->audioClip = clip;
      o->assets.push_back(std::move(a));
    };
    add("Pannel Appear 1", CookingSound("Bubble"));
    add("Woosh Effect", CookingSound("Whoosh"));
    add("Burp2", OwnSound("burp"));
    add("Slurp", OwnSound("slurp"));
    add("EatingYum", OwnSound("yum"));
    add("Sip Drink 1", OwnSound("sip"));
    add("Cartoon Expression - Disappointed Sigh", OwnSound("sigh"));
    add("Minion Saying Wee", OwnSound("wee"));
    add("Object Touch", CookingSound("Pop"));
    add("Small Win", CookingSound("Ding"));
    return o;
  });
  std::vector<Ref<SoundsAsset>> out;
  for (auto& a : owned->assets) out.emplace_back(a.get());
  return out;
}

}  // namespace

void BuildFoodBeltScene(Scene&) {
  auto* game = SequenceWithOneGame("FoodBeltSequence", "FoodBelt", "background.kitchen");
  Transform* g = game->transform();
  auto* manager = game->AddComponent<FoodGameManager>();
  game->AddComponent<CookingSoundsHandler>()->_soundsAsset = Sounds();
  for (const Dish& d : Menu()) {
    FoodGameManager::Food food;
    food.foodType = d.type;
    // The dish is captured by value, so the template's builder does not depend on the loop
    // variable.
    food.Template = Prefab("Dish_" + FoodGameManager::Name(d.type), [d] { return BuildDish(d); });
    food._sprite = Art::GetFitted(d.picture, {kDishSize, kDishSize});
    manager->_foods.push_back(food);
  }
  manager->_spawnInterval = 2.2f;
  manager->_requiredFoodSpawnCounter = 3;
  auto* spawn = GameObject::Create("FoodSpawnPoint", g);
  // Off to the right at x = 10.5, and 0.75 above the belt's middle: -2.9 + 0.75 = -2.15.
  spawn->transform()->set_localPosition({10.5f, kBeltY + 0.75f, 0});
  manager->_foodSpawnPoint = spawn->transform();

  Back(Picture("BeltFrame", g, "open_ended.belt", 2.4f, {0, kBeltY}, 2), 2)->transform()->set_localScale({2.6f, 1, 1});
  auto* belt = GameObject::Create("ConveyorBelt", g);
  belt->transform()->set_localPosition({FoodGameManager::CONVEYOR_BELT_END_VALUE, kBeltY + 0.15f, 0});
  // The trip runs from +END to -END, a length of 2 * END, and is cut into 40 equal gaps. After a
  // full trip the slats have moved by exactly 40 gaps, so the jump back puts slats where slats
  // were.
  const float step = 2 * FoodGameManager::CONVEYOR_BELT_END_VALUE / kSlatsPerTrip;
  auto slat = Art::Get("open_ended.belt_slat", 0.95f);
  // The row reaches 10 units past END on both sides. With the belt at +END it begins at -10, and
  // with the belt at -END it ends near 10, so the stretch between stays covered during the whole
  // trip.
  for (float x = -FoodGameManager::CONVEYOR_BELT_END_VALUE - 10; x <= FoodGameManager::CONVEYOR_BELT_END_VALUE + 10; x += step)
    Back(Sprite("Slat", belt->transform(), slat, {x, 0}, 3), 3);
  manager->_conveyorBelt = belt->transform();

  auto* left = BuildSide(g, true, {"cat", "bear", "frog"});
  auto* right = BuildSide(g, false, {"bunny", "bear", "cat"});

  // The child who stops gets a hand from a wished dish on the belt to the customer who wants it.
  Ref<FoodGameManager> m = manager;
  Ref<FoodGameCharacter> l = left, r = right;
  auto* hint = AddIdleHint(g, [m, l, r]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    if (!m) return std::nullopt;
    // The left customer is looked at first, and the first dish that fits wins; the right one gets
    // a hint when the left has no match.
    for (FoodGameCharacter* c : {l.get(), r.get()}) {
      if (!c || !c->Accepting() || !c->_container) continue;
      for (GameObject* dish : m->_foodsInUse) {
        auto* item = dish->GetComponent<FoodGameItem>();
        auto* drag = dish->GetComponent<Draggable>();
        // Skips dishes not yet seen and those whose tag differs from what this customer's
        // container wants.
        if (!item || !drag || !item->Seen() || drag->tagToCompare != c->_container->tagToCompare) continue;
        Vector3 from = dish->transform()->position();
        // Only a dish with the time left to reach it before it leaves.
        if (from.x < -5.0f || from.x > 7.5f || from.y < kBeltY - 1) continue;
        // The hand ends 0.9 above the side's origin, at the middle of the customer's body.
        return Common::Scripts::IdleHint::Gesture{from, c->transform()->position() + Vector3(0, 0.9f, 0)};
      }
    }
    return std::nullopt;
  });

  HideHintAtTheEnd(game, hint);
  game->GetComponent<MavoBase::Core::Scripts::MiniGame>()->onGameInit.AddPersistentListener<FoodGameManager>(
      manager, std::function<void(FoodGameManager&)>([l, r](FoodGameManager& fm) {
        // The manager is started before either customer is shown.
        fm.StartTheGame();
        if (l) l->ShowCharacter();
        if (r) r->ShowCharacter();
      }));
  // Switched off last, once the objects, the hint and the start listener are in place.
  game->SetActive(false);
}

}  // namespace game::OpenEnded
