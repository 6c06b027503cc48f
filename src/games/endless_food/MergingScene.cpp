/*
 * Puts the merging scene together in code. The helpers at the top turn the level list into one
 * item: a hidden stack of pictures, one for each level, with a collider, drag parts and the merge
 * component wired to each other. The scene builder gives that recipe to a spawner, gives the
 * spawner, effects and sounds to the manager, and adds an idle hand that looks for a pair to show.
 * The rules of play live in those components, and the code here only fills their fields.
 */
#include <optional>
#include <string>
#include <vector>

#include "games/endless_food/EndlessParts.h"
#include "games/endless_food/MergingGame.h"
#include "minigame/recipe/SceneParts.h"
#include "templates/helpers/Rewards.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game::EndlessFood {

using namespace engine;
using MavoBase::GameTemplates::UtilityScripts::StarBurst;
using DarazerIzod::EndlessMiniGames::MergingGame::Scripts::MergeObject;
using DarazerIzod::EndlessMiniGames::MergingGame::Scripts::MergeObjectSpawner;
using DarazerIzod::EndlessMiniGames::MergingGame::Scripts::MergingGameManager;
using MavoBase::GameTemplates::UtilityScripts::RestrictMovement;
using MavoBase::GameUtils::Scripts::Draggable;
using Common::Scripts::IdleHint;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;

namespace {

// The base measure of an item: the plate is fitted to 1.9 * 1.1 = 2.09, the food and the drop box
// to 1.9 * 0.8 = 1.52.
constexpr float kSize = 1.9f;
// Small to big, the last one the goal.
const std::vector<std::string>& Levels() {
  // The position in this list is the level number, and it is also the child index of the picture
  // in an item. A new entry adds a picture to the items without other changes.
  static const std::vector<std::string> levels = {"ingredient.berries", "ingredient.cherries", "ingredient.apples",
                                                  "ingredient.orange",  "ingredient.pineapple", "ingredient.watermelon",
                                                  "food.cake"};
  return levels;
}

// A plate under each level's picture, its colour growing warmer with the level.
Color PlateColour(size_t level) {
  static const Color colours[] = {Color(0.75f, 0.9f, 1.0f, 1), Color(0.8f, 1.0f, 0.8f, 1), Color(1.0f, 0.95f, 0.7f, 1),
                                  Color(1.0f, 0.85f, 0.7f, 1), Color(1.0f, 0.8f, 0.85f, 1), Color(0.9f, 0.8f, 1.0f, 1),
                                  Color(1.0f, 0.9f, 0.4f, 1)};
  // The list of colours wraps: levels 0 to 6 have their own, and a level 7 would take the first
  // colour again.
  return colours[level % std::size(colours)];
}

// The level must be below the length of the level list, because the food key is read without a
// range check; only the plate colour wraps. The picture is returned switched off, so a fresh item
// shows no level by itself.
GameObject* LevelPicture(size_t level, Transform* parent) {
  auto* g = GameObject::Create("Level" + std::to_string(level), parent);
  auto* plate = GameObject::Create("Plate", g->transform())->AddComponent<SpriteRenderer>();
  plate->set_sprite(Art::GetFitted("utensil.plate", {kSize * 1.1f, kSize * 1.1f}));
  plate->set_color(PlateColour(level));
  plate->sortingOrder = 10;
  auto* food = GameObject::Create("Food", g->transform())->AddComponent<SpriteRenderer>();
  food->set_sprite(Art::GetFitted(Levels()[level], {kSize * 0.8f, kSize * 0.8f}));
  // One above the plate's 10, so the food is drawn on top of its plate.
  food->sortingOrder = 11;
  g->SetActive(false);
  return g;
}

// Built inactive: its children are the level pictures alone until it wakes.
GameObject* MergeItem() {
  auto* g = GameObject::Create("MergeObject");
  g->SetActive(false);
  for (size_t i = 0; i < Levels().size(); ++i) LevelPicture(i, g->transform());
  // Smaller than the plate: a drop meets the one it is let go on, not its neighbours too.
  g->AddComponent<BoxCollider2D>()->set_size({kSize * 0.8f, kSize * 0.8f});
  auto* group = g->AddComponent<SpriteRendererGroup>();
  // Has to come after the loop above: the group gathers renderers from the children, and before
  // the loop there are none.
  group->PopulateSpriteRenderersWithChildren();
  auto* drag = g->AddComponent<Draggable>();
  // A refused drop is the game's to answer, not the drag kit's.
  drag->onIncorrectHandle = Draggable::ObjectResetType::None;
  drag->dragDelay = 0.3f;
  drag->resetDuration = 0.4f;
  auto* o = g->AddComponent<MergeObject>();
  o->_draggable = drag;
  o->_spriteRendererGroup = group;
  o->_restrictMovement = g->AddComponent<RestrictMovement>();
  return g;
}

}  // namespace

void BuildMergingScene(Scene&) {
  GameObject* game = EndlessGame("MergingGame", "background.selection");
  Transform* root = game->transform();

  auto* spawner = GameObject::Create("Spawner", root)->AddComponent<MergeObjectSpawner>();
  // The spawner receives the function that builds an item, not a finished item, so no merge object
  // is put in the scene here.
  spawner->_mergeObject = Prefab("MergeObject", &MergeItem);
  spawner->_spawnPointsHolder = GameObject::Create("SpawnPoints", root)->transform();
  auto* goals = GameObject::Create("Goals", root);
  auto* goal = GameObject::Create("Goal", goals->transform());
  goal->transform()->set_localPosition({0, 3.1f, 0});
  // The spawner holds a list of goal places; this scene fills it with one, 3.1 above the root.
  spawner->_lastObjectsSpawnPoints.emplace_back(goal->transform());

  auto* manager = game->AddComponent<MergingGameManager>();
  manager->_spawner = spawner;
  manager->_isEndless = true;
  manager->_mergeParticleEffect = StarBurst("MergeEffect", root, 16, 3.0f, 0.4f, Color(1, 1, 0.6f, 1), Color(1, 0.7f, 0.3f, 1));
  // The last merge gets the larger numbers, 40 against 16 and 5.0 against 3.0, so that it stands
  // out from an ordinary one.
  manager->_lastMergeParticleEffect = StarBurst("LastMergeEffect", root, 40, 5.0f, 0.6f, Color(1, 0.5f, 0.7f, 1), Color(0.5f, 0.8f, 1, 1));
  manager->_mergeSound = Sound("chime");
  manager->_lastMergeSound = CookingSound("ding");
  manager->_incorrectSound = AudioClip::Load("Audio/wrong_feedback");

  manager->_handTransform = HandPicture("TutorialHand", root)->transform();

  // After the tutorial, a child who idles is shown a pair to merge.
  IdleHint* hint = Hand(game, 6.0f);
  // The gesture below runs long after this function has returned, so it keeps its own reference
  // and tests it at each call, instead of a bare pointer to the manager.
  Ref<MergingGameManager> ref = manager;
  // Gives the hand a start and an end, or nothing when the manager is gone, the tutorial is on or
  // no pair is on the table.
  hint->gesture = [ref]() -> std::optional<IdleHint::Gesture> {
    IdleHint::Gesture h;
    if (!ref || ref->TutorialOn()) return std::nullopt;
    // A static list of the spawner, read by reference at the moment of the call, so the hint
    // follows the items as they are now.
    auto& map = MergeObjectSpawner::MergeObjectsDictionary;
    for (size_t i = 0; i < map.size(); ++i)
      for (size_t j = i + 1; j < map.size(); ++j) {
        MergeObject *a = map[i].first.get(), *b = map[j].first.get();
        // The inner loop starts at i + 1, so an item is not paired with itself and a pair is
        // looked at once. The first match wins: with mergeable levels 0, 2, 1, 2 the hand goes
        // from the second item to the fourth. Entries whose object is gone are passed over.
        if (a && b && a->Mergeable() && b->Mergeable() && a->Level() == b->Level()) {
          h.from = a->transform()->position();
          h.to = b->transform()->position();
          return h;
        }
      }
    return std::nullopt;
  };
}

}  // namespace game::EndlessFood
