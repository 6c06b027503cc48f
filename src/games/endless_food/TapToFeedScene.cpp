/*
 * Builds the tap-to-feed scene and hands its parts to TapToFeedGameManager: backgrounds, two sets
 * of food templates, tutorial foods, spawners, characters, effect and sounds. FloatingFood makes
 * both the pooled foods and the tutorial ones, so size, timing and tap target are the same for
 * both. The heights belong together: foods start low, pass through the band the hint accepts and
 * end at the top, while a tap sends them to the mouth height, where the eating effect also sits.
 * The idle hand reads the manager's state to choose its target.
 */
#include <optional>
#include <string>
#include <vector>

#include "games/endless_food/EndlessParts.h"
#include "games/endless_food/TapToFeedGameManager.h"
#include "minigame/recipe/SceneParts.h"
#include "templates/helpers/Rewards.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game::EndlessFood {

using namespace engine;
using MavoBase::GameTemplates::UtilityScripts::StarBurst;
using DarazerIzod::EndlessMiniGames::TapToFeed::Scripts::TapToFeedGameManager;
using DarazerIzod::EndlessMiniGames::TapToFeed::Scripts::TapToFeedObject;
using Common::Scripts::IdleHint;
using MavoBase::GameUtils::Scripts::Tappable;

namespace {

// The bubble is fitted to 1.9 * 1.25 = 2.375 and the tap circle has a radius of 1.9 * 0.65 =
// 1.235, so taps just outside the bubble still count.
constexpr float kFoodSize = 1.9f;
// Time for the whole rise; the jump to the mouth takes a tenth of it, 0.7 seconds.
constexpr float kRiseSeconds = 7.0f;
constexpr float kTop = 6.8f;
constexpr float kMouthY = -3.4f;
constexpr float kCharacterHeight = 3.6f;

// A food in a soap bubble; the bubble is gone once it is tapped. Built inactive.
GameObject* FloatingFood(const std::string& key, Transform* parent = nullptr) {
  auto* g = GameObject::Create("Food", parent);
  // Switched off before the components are added: OnEnable must not run while _tappable and
  // _spriteObjects are still empty.
  g->SetActive(false);
  auto* floating = GameObject::Create("Floating", g->transform());
  auto* bubble = floating->AddComponent<SpriteRenderer>();
  bubble->set_sprite(Art::GetFitted("icon.bubble", {kFoodSize * 1.25f, kFoodSize * 1.25f}));
  bubble->set_color(Color(1, 1, 1, 0.6f));
  bubble->sortingOrder = 21;
  auto* inBubble = GameObject::Create("Picture", floating->transform())->AddComponent<SpriteRenderer>();
  inBubble->set_sprite(Art::GetFitted(key, {kFoodSize, kFoodSize}));
  inBubble->sortingOrder = 20;
  auto* fed = GameObject::Create("Fed", g->transform())->AddComponent<SpriteRenderer>();
  fed->set_sprite(Art::GetFitted(key, {kFoodSize * 0.8f, kFoodSize * 0.8f}));
  fed->sortingOrder = 20;
  // A generous target: small fingers miss.
  g->AddComponent<CircleCollider2D>()->set_radius(kFoodSize * 0.65f);
  auto* tappable = g->AddComponent<Tappable>();
  auto* food = g->AddComponent<TapToFeedObject>();
  food->_tappable = tappable;
  // Order matters: SwitchToSprite(0) shows the bubble with its food and SwitchToSprite(1) the
  // smaller fed picture.
  food->_spriteObjects = {floating, fed->gameObject()};
  food->_tweenDuration = kRiseSeconds;
  food->_yEndValue = kTop;
  food->_yMouthValue = kMouthY;
  return g;
}

std::vector<Prefab> Templates(const std::vector<std::string>& keys) {
  std::vector<Prefab> out;
  // The key is captured by value, as the prefab may run this long after the loop and its list are
  // gone.
  for (const std::string& key : keys) out.emplace_back("Food", [key] { return FloatingFood(key); });
  return out;
}

}  // namespace

void BuildTapToFeedScene(Scene&) {
  GameObject* game = EndlessGame("TapToFeed", "background.kitchen");
  Transform* root = game->transform();
  auto* manager = game->AddComponent<TapToFeedGameManager>();

  for (const char* key : {"background.kitchen", "background.home"}) {
    auto* bg = GameObject::Create(key, root)->AddComponent<SpriteRenderer>();
    bg->set_sprite(Art::GetFitted(key, {18, 10.2f}));
    bg->set_sortingLayerName("Background");
    bg->sortingOrder = -5;
    manager->_backgrounds.emplace_back(bg->gameObject());
  }

  manager->_fruitObjects = Templates({"ingredient.apples", "ingredient.banana", "ingredient.orange", "ingredient.pear",
                                      "ingredient.watermelon", "ingredient.grapes", "ingredient.cherries",
                                      "ingredient.pineapple"});
  manager->_foodObjects = Templates({"food.pizza", "food.burger", "food.cupcake", "food.donut", "food.cookie",
                                     "food.hot_dog", "food.ice_cream", "food.fries"});
  // The tutorial's food waits in the middle, spinning, until the first tap.
  for (const auto& [name, key] : {std::pair<const char*, const char*>{"DishTutorial", "food.cupcake"},
                                  {"FruitTutorial", "ingredient.apples"}}) {
    GameObject* t = FloatingFood(key, root);
    t->set_name(name);
    t->transform()->set_localPosition({0, 1.2f, 0});
    auto* food = t->GetComponent<TapToFeedObject>();
    // Set while the food is inactive, since OnEnable reads it to leave out the rise.
    food->_isForTutorial = true;
    // The dish goes in first and the fruit second, matching the index Tutorial() derives from
    // _fruits.
    manager->_tutorialObjects.emplace_back(food);
  }

  auto* spawners = GameObject::Create("Spawners", root);
  // No column stands near x = 0, where the character waits.
  for (float x : {-6.8f, -4.0f, 4.0f, 6.8f}) {
    auto* s = GameObject::Create("Spawner", spawners->transform());
    s->transform()->set_localPosition({x, -6.4f, 0});
    manager->_spawners.emplace_back(s->transform());
  }

  auto* characters = GameObject::Create("Characters", root);
  characters->transform()->set_localPosition({0, -5.0f, 0});
  for (const char* colour : kMonsterColours) {
    GameObject* m = Monster(std::string("Monster_") + colour, characters->transform(), colour, kCharacterHeight, 10);
    // SwitchCharacter looks this group up and enables it only for the slide in.
    m->AddComponent<SortingGroup>()->set_enabled(false);
    // Same offset as the end of the slide out, so a first entrance also comes from below; local 0
    // is the resting place.
    m->transform()->set_localPosition({0, -6.5f, 0});
    m->SetActive(false);
    manager->_characters.push_back({m, m->GetComponent<Animator>(), "Eating"});
  }

  manager->_eatingEffect = StarBurst("EatingEffect", root, 18, 3.0f, 0.4f, Color(1, 0.8f, 0.3f, 1), Color(1, 0.5f, 0.6f, 1));
  manager->_eatingEffect->transform()->set_localPosition({0, kMouthY, 0});
  manager->_tapSound = CookingSound("bubble");
  manager->_eatingSound = Sound("chomp");
  manager->_characterOutSound = CookingSound("whoosh");
  manager->_characterInSounds = {Sound("boing")};

  // The hand points at the tutorial's food, then at a food on its way up.
  IdleHint* hint = Hand(game, 3.0f);
  Ref<TapToFeedGameManager> ref = manager;
  hint->gesture = [ref]() -> std::optional<IdleHint::Gesture> {
    IdleHint::Gesture h;
    TapToFeedGameManager* m = ref.get();
    if (!m) return std::nullopt;
    // A tutorial food that is already jumping is still active but no longer floating, so the hand
    // leaves it alone.
    if (TapToFeedObject* t = m->Tutorial(); t && t->gameObject()->activeInHierarchy() && t->Floating()) {
      h.from = h.to = t->transform()->position();
      return h;
    }
    for (TapToFeedObject* o : m->InUse()) {
      const Vector3 p = o->transform()->position();
      // With the root at the origin, a food spawned at y = -6.4 is not pointed at until it passes
      // -3, about 1.8 seconds into its rise.
      if (o->Floating() && p.y > -3.0f && p.y < 3.0f) {
        h.from = h.to = p;
        return h;
      }
    }
    return std::nullopt;
  };
}

}  // namespace game::EndlessFood
