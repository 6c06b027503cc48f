/*
 * Builds the size sorting scene and fills the manager's fields: recipes for monsters and food
 * portions, matching backgrounds and tables, spawn places, eating sounds and the hint hand. The
 * manager finds places and pictures by child index and sounds by name, so the order of creation
 * and the exact strings matter here. Characters and portions are handed over as functions, and the
 * manager makes its pooled copies from them. Size and tag are left open, since the manager sets
 * both by role.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/endless_food/EndlessParts.h"
#include "games/endless_food/SizeSortingGameManager.h"
#include "minigame/recipe/SceneParts.h"
#include "templates/helpers/Rewards.h"
#include "minigame/touch/Draggable.h"
#include "engine/core/runtime.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game::EndlessFood {

using namespace engine;
using MavoBase::GameTemplates::UtilityScripts::StarBurst;
using DarazerIzod::EndlessMiniGames::SizeSorting::Scripts::SizeSortingCharacter;
using DarazerIzod::EndlessMiniGames::SizeSorting::Scripts::SizeSortingGameManager;
namespace SS = DarazerIzod::EndlessMiniGames::SizeSorting::Scripts::SizeSorting;
using MavoBase::GameUtils::Scripts::Draggable;
using Common::Scripts::IdleHint;
using MavoBase::GameUtils::Scripts::Basic::Container;

namespace {

constexpr float kFoodSize = 1.7f;
// Also before scaling: 3.4 becomes 4.42 for the big character and 2.55 for the small one.
constexpr float kCharacterHeight = 3.4f;
// Where the mouth is on a character drawing, from its feet, as a share of its height.
constexpr float kMouthAt = 0.42f;

// Makes one monster, hidden, with a drop target, a mouth and crumbs. The target's tag stays empty
// because the same recipe serves both sides, and the manager writes "big" or "small" when the
// character comes on.
GameObject* Character(const std::string& colour) {
  GameObject* g = Monster("Character_" + colour, nullptr, colour, kCharacterHeight, 10);
  g->SetActive(false);
  auto* character = g->AddComponent<SizeSortingCharacter>();
  // The drop target covers the face and the body above the table.
  auto* container = RecipeKit::Target(g, {kCharacterHeight * 0.8f, kCharacterHeight * 0.75f}, "",
                                      {0, kCharacterHeight * 0.55f});
  auto* mouth = GameObject::Create("Mouth", g->transform());
  // 3.4 * 0.42 puts the mouth about 1.43 above the feet. It is a child of the character, so it
  // moves and scales with it.
  mouth->transform()->set_localPosition({0, kCharacterHeight * kMouthAt, 0});
  container->storageParent = mouth->transform();
  container->animate = true;
  container->animationType = Container::AnimationType::Jump;
  container->animDuration = 0.45f;
  container->jumpHeight = 0.6f;
  // The portion shrinks to zero in the same 0.45 that the jump takes, so it is gone as it reaches
  // the mouth. This is why the manager has to restore its scale and parent before using it again.
  container->setScaleOnHandle = true;
  container->childLocalScale = 0.0f;
  container->scalingDuration = 0.45f;
  character->_container = container;
  // White is only a start: the manager recolours the crumbs for the food of the round.
  ParticleSystem* crumbs = StarBurst("Crumbs", mouth->transform(), 14, 2.5f, 0.35f, Color::white(), Color::white());
  character->_mouthCrumEffectList.emplace_back(crumbs);
  return g;
}

// The two eating sounds by the names the manager plays, kept for the run.
struct EatingSoundAssets {
  // Owns the assets. The sound handler is given bare pointers to them, so this must outlive the
  // handler; growing the vector moves the owners, not the assets.
  std::vector<std::unique_ptr<SoundsAsset>> assets;
};
std::shared_ptr<EatingSoundAssets> EatingSounds() {
  // Only the address counts, as a key that no other object shares; the value is not used.
  static const char key = 0;
  return Runtime::Get().Local<EatingSoundAssets>(&key, [] {
    auto out = std::make_shared<EatingSoundAssets>();
    // The first name of each pair is what the manager asks for, the second the clip behind it:
    // fruit asks for "Fruit Eating" and gets "chomp".
    for (const auto& [name, clip] : {std::pair<const char*, const char*>{"Fruit Eating", "chomp"}, {"EatingYum", "yum"}}) {
      auto asset = std::make_unique<SoundsAsset>();
      asset->set_name(name);
      asset->audioClipName = name;
      asset->audioClip = Sound(clip);
      out->assets.push_back(std::move(asset));
    }
    return out;
  });
}

// One recipe for both sizes, as the manager scales its two copies differently. It is returned
// hidden, and the manager shows it when its round comes.
GameObject* Portion(const std::string& key) {
  auto* g = GameObject::Create("Food");
  g->SetActive(false);
  auto* picture = GameObject::Create("Picture", g->transform())->AddComponent<SpriteRenderer>();
  picture->set_sprite(Art::GetFitted(key, {kFoodSize, kFoodSize}));
  // Above the table's 15, so the food lies in front of it.
  picture->sortingOrder = 20;
  // Must come before the lookup below, which uses the drag part without a null check. The hint
  // hand also expects that part on the portion's root.
  RecipeKit::MakeDragItem(g, {kFoodSize, kFoodSize}, {});
  auto* drag = g->GetComponent<Draggable>();
  drag->playIncorrectFeedbackSound = true;
  drag->playCorrectFeedbackSound = true;
  return g;
}

}  // namespace

void BuildSizeSortingScene(Scene&) {
  GameObject* game = EndlessGame("SizeSorting", "background.kitchen");
  Transform* root = game->transform();
  // Put on the same object as the manager, which searches only there for it.
  auto* sounds = game->AddComponent<CookingSoundsHandler>();
  for (const auto& asset : EatingSounds()->assets) sounds->_soundsAsset.emplace_back(asset.get());
  auto* manager = game->AddComponent<SizeSortingGameManager>();

  auto* bgs = GameObject::Create("Backgrounds", root);
  auto* tables = GameObject::Create("Tables", root);
  // Each pass adds one background and one table, so the two lists stay in step and the manager can
  // show both with a single index.
  for (const auto& [bgKey, tint] : {std::pair<const char*, Color>{"background.kitchen", Color::white()},
                                    {"background.home", Color(1.0f, 0.9f, 0.95f, 1)}}) {
    auto* bg = GameObject::Create(bgKey, bgs->transform())->AddComponent<SpriteRenderer>();
    bg->set_sprite(Art::GetFitted(bgKey, {18, 10.2f}));
    bg->set_sortingLayerName("Background");
    bg->sortingOrder = -5;
    GameObject* table = RecipeKit::Picture("Table", tables->transform(), "endless.table", 3.0f, {0, -3.9f}, 15, tint);
    table->transform()->set_localScale({1.35f, 1, 1});
  }
  manager->_bgSpriteParent = bgs->transform();
  manager->_tableSpriteParent = tables->transform();

  auto* characterPoints = GameObject::Create("CharacterPoints", root);
  // The left point is made first and so becomes child 0, which the manager uses for the big
  // character; child 1 is the small one's.
  for (float x : {-5.2f, 5.2f}) {
    auto* p = GameObject::Create(x < 0 ? "Big" : "Small", characterPoints->transform());
    p->transform()->set_localPosition({x, -2.7f, 0});
  }
  manager->_characterSpawnPoints = characterPoints->transform();
  auto* foodPoints = GameObject::Create("FoodPoints", root);
  // Child 0 is the left place. The manager swaps the portions between the two from round to round.
  for (float x : {-1.8f, 1.8f}) {
    auto* p = GameObject::Create(x < 0 ? "Left" : "Right", foodPoints->transform());
    p->transform()->set_localPosition({x, -3.1f, 0});
  }
  manager->_foodSpawnPoints = foodPoints->transform();

  // At least two colours are needed, or the manager starts no round. The recipe keeps its own copy
  // of the colour name, since it is run later.
  for (const char* colour : kMonsterColours)
    manager->_characters.emplace_back(std::string("Character_") + colour, [c = std::string(colour)] { return Character(c); });

  struct FoodLook {
    const char* key;
    Color min, max;
    SS::FoodType type;
  };
  // This is also the order of play, from watermelon to burger and round again. Fruits and cooked
  // food take turns, so the eating sound changes from one round to the next.
  const FoodLook foods[] = {
      {"ingredient.watermelon", Color(0.95f, 0.3f, 0.35f, 1), Color(0.4f, 0.75f, 0.3f, 1), SS::FoodType::Fruits},
      {"food.pizza", Color(1.0f, 0.8f, 0.3f, 1), Color(0.9f, 0.3f, 0.2f, 1), SS::FoodType::Food},
      {"ingredient.banana", Color(1.0f, 0.9f, 0.35f, 1), Color(0.95f, 0.8f, 0.5f, 1), SS::FoodType::Fruits},
      {"food.cake", Color(1.0f, 0.75f, 0.85f, 1), Color(0.6f, 0.4f, 0.25f, 1), SS::FoodType::Food},
      {"ingredient.apples", Color(0.9f, 0.2f, 0.2f, 1), Color(1.0f, 0.95f, 0.8f, 1), SS::FoodType::Fruits},
      {"food.burger", Color(0.85f, 0.55f, 0.25f, 1), Color(0.45f, 0.75f, 0.3f, 1), SS::FoodType::Food},
  };
  // The values follow the field order of Food: template, min colour, max colour, type. The key is
  // copied into the recipe, which outlives this local list.
  for (const FoodLook& f : foods)
    manager->_foodItems.push_back({Prefab("Food", [key = std::string(f.key)] { return Portion(key); }), f.min, f.max, f.type});

  // The hand drags the big portion to the big character while both wait.
  IdleHint* hint = Hand(game, 4.0f);
  Ref<SizeSortingGameManager> ref = manager;
  // Tries the big pair first, then the small one, so once the big portion is eaten the hand shows
  // the other. Portions that are still growing or already eaten are not draggable and are skipped;
  // with none left there is no hint.
  hint->gesture = [ref]() -> std::optional<IdleHint::Gesture> {
    IdleHint::Gesture h;
    SizeSortingGameManager* m = ref.get();
    if (!m) return std::nullopt;
    for (auto [food, character] : {std::pair{m->BigFood(), m->LeftCharacter()}, std::pair{m->SmallFood(), m->RightCharacter()}}) {
      if (!food || !character || !food->activeInHierarchy()) continue;
      auto* drag = food->GetComponent<Draggable>();
      if (!drag || !drag->isDraggable) continue;
      h.from = food->transform()->position();
      // The character's position is at its feet, so the hand aims 2.0 higher, at the body.
      h.to = character->transform()->position() + Vector3(0, 2.0f, 0);
      return h;
    }
    return std::nullopt;
  };
}

}  // namespace game::EndlessFood
