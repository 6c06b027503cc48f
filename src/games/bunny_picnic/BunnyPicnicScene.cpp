/*
 * Builds two rounds, a bunny in a meadow and a bear in an orchard, from a small table. BuildRound
 * makes each row into an inactive object holding a field for strokes, the animal, the spawning
 * handler, a star row and an idle hint, and gives BunnyPicnicRound references to the parts it
 * runs. Food carries the pickup tag and chillies the obstacle component, which is how the round
 * tells them apart. Both rounds share one path material.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "games/bunny_picnic/BunnyPicnicRound.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
#include "templates/evade_and_collect/PathTracingObstacle.h"
#include "templates/helpers/PlayScene.h"
#include "templates/path_tracing/DottedLine.h"
#include "templates/helpers/Rewards.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_animation.h"

namespace game {

using namespace engine;
using BunnyPicnic::BunnyPicnicRound;
using MavoBase::Core::Scripts::MiniGame;
namespace EC = MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts;
namespace PT = MavoBase::GameTemplates::PathTracingGame::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

constexpr float kFoodSize = 1.2f;
constexpr float kAnimalSize = 1.9f;

// One row of the table. The foods are the kinds to choose from, while foodCount caps how many are
// laid out and also sets the number of stars.
struct Round {
  const char* name;
  const char* animal;
  Vector3 animalAt;
  std::vector<const char*> foods;
  int foodCount;
  int chilliCount;
};

// Everything drawn here shares one sorting layer, so the order alone decides what covers what:
// food and chillies at 10, the animal at 20.
SpriteRenderer* Picture(GameObject* g, const char* art, float size, int order) {
  auto* sr = g->AddComponent<SpriteRenderer>();
  sr->set_sprite(Art::GetFitted(art, {size, size}));
  sr->set_sortingLayerName("Midground");
  sr->sortingOrder = order;
  return sr;
}

Prefab Food(const char* art) {
  return Prefab("Food", [art] {
    auto* g = GameObject::Create("Food");
    // The round finds food by this tag; without it the food could not be picked and would not hold
    // the round open.
    g->set_tag(BunnyPicnicRound::PickupTag);
    Picture(g, art, kFoodSize, 10);
    auto* c = g->AddComponent<CircleCollider2D>();
    c->set_radius(kFoodSize * 0.4f);
    // A trigger notices overlap but does not block, so the food is no obstacle to other bodies.
    c->set_isTrigger(true);
    return g;
  });
}

// Has no pickup tag, so chillies left on the field do not keep the round from ending.
Prefab Chilli() {
  return Prefab("Chilli", [] {
    auto* g = GameObject::Create("Chilli");
    Picture(g, "bunny_picnic.chilli", kFoodSize, 10);
    auto* c = g->AddComponent<CircleCollider2D>();
    c->set_radius(kFoodSize * 0.4f);
    c->set_isTrigger(true);
    g->AddComponent<EC::PathTracingObstacle>();
    return g;
  });
}

// The path: a soft band of paw-coloured dots, filled as the animal walks it.
Prefab PathLine() {
  return Prefab("Path", [] {
    auto* g = GameObject::Create("Path");
    auto* line = g->AddComponent<LineRenderer>();
    // The same width at both ends keeps the band even along its length.
    line->startWidth = line->endWidth = 0.32f;
    line->startColor = Color(1, 1, 1, 0.95f);
    line->endColor = Color(1, 0.93f, 0.7f, 0.95f);
    line->set_sortingLayerName("Midground");
    // Under the food at 10 and the animal at 20, so the path never hides them.
    line->sortingOrder = 5;
    return g;
  });
}

// A red veil over the meadow that flashes in and out.
GameObject* Flash(Transform* parent) {
  // Starts with alpha 0, so the veil covers the field unseen until it flashes.
  auto* sr = U::Drawing("Flash", parent, U::PlainSprite({19, 11}), "Foreground", 40, Color(1, 0.15f, 0.1f, 0));
  auto* anim = sr->gameObject()->AddComponent<TweenAnimation>();
  anim->type = TweenAnimationType::Fade;
  anim->target = sr;
  anim->endValueFloat = 0.4f;
  anim->duration = 0.15f;
  // Two yoyo loops are one trip each way: up to 0.4 in 0.15 seconds and back to clear in another
  // 0.15.
  anim->loops = 2;
  anim->loopType = LoopType::Yoyo;
  // Waits to be played instead of flashing when the round opens; the id is the handler's own
  // constant, so the two cannot drift apart.
  anim->autoPlay = false;
  anim->id = EC::EvadeAndCollectPathTracingGameHandler::FLASH_ID;
  return sr->gameObject();
}

// The object is switched off before anything is added, so no part wakes half set up. The MiniGame
// goes on the same object as BunnyPicnicRound, which looks for it there on waking.
void BuildRound(Transform* parent, const Round& r, const std::shared_ptr<Material>& pathMaterial) {
  auto* g = GameObject::Create(r.name, parent);
  g->SetActive(false);
  g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<BunnyPicnicRound>();

  // The field takes every stroke; what lies on it sits below it so a press on them reaches it.
  auto* field = GameObject::Create("Field", g->transform());
  // As large as the red veil, 19 by 11, so strokes can start anywhere the flash covers.
  field->AddComponent<BoxCollider2D>()->set_size({19, 11});
  auto* swipe = field->AddComponent<EC::EvadeAndCollectDrawSwipeHandler>();
  swipe->_lineRendererTemplate = PathLine();
  swipe->_lineRendererParent = field->transform();
  swipe->_referenceMaterial = pathMaterial;
  round->swipe = swipe;

  auto* animalObj = GameObject::Create("Animal", field->transform());
  animalObj->transform()->set_position(r.animalAt);
  Picture(animalObj, r.animal, kAnimalSize, 20);
  // Radius 1.9 * 0.35 = 0.665, well inside the picture.
  animalObj->AddComponent<CircleCollider2D>()->set_radius(kAnimalSize * 0.35f);
  auto* animal = animalObj->AddComponent<EC::EvadeAndCollectTracingCharacterController>();
  animal->speed = 4.0f;
  // The picture stays upright whichever way the path turns.
  animal->rotationType = PT::RotationType::NoRotation;
  round->animal = animal;

  auto* handler = field->AddComponent<EC::EvadeAndCollectPathTracingGameHandler>();
  handler->tracingObject = animalObj;
  for (const char* food : r.foods) handler->pickupTemplates.push_back(Food(food));
  handler->obstacleTemplates.push_back(Chilli());
  // An upper limit, not a promise. The round ends when no food is left lying, so it does not
  // depend on this number being reached.
  handler->maxPickupsToSpawn = r.foodCount;
  handler->maxObstaclesToSpawn = r.chilliCount;
  handler->spawnInset = {1.0f, 1.6f, 0.9f, 2.7f};
  handler->pickUpParticle =
      U::StarBurst("Burst", g->transform(), 20, 3.0f, 0.4f, Color(1, 0.9f, 0.35f, 1), Color(0.6f, 1, 0.45f, 1));
  handler->screenFlashObject = Flash(g->transform());
  round->handler = handler;

  // One star for each food: four in the meadow, five in the orchard.
  round->starRow = U::StarRow::Build(g->transform(), r.foodCount);
  auto* hint = g->AddComponent<Common::Scripts::IdleHint>();
  // The Ref goes empty with the round, and the hint then offers no gesture.
  hint->gesture = [self = Ref<BunnyPicnicRound>(round)]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    return self ? self->HintGesture() : std::nullopt;
  };
}

}  // namespace

void BuildBunnyPicnicScene(Scene&) {
  auto* root = U::BuildPlayRoot("BunnyPicnicSequence", "veggie_patch.garden");
  const std::vector<Round> rounds = {
      {"Meadow", "character.customer_bunny", {-6.5f, -2.8f, 0},
       {"ingredient.carrot", "ingredient.apples", "ingredient.pear", "ingredient.corn"}, 4, 3},
      {"Orchard", "character.customer_bear", {6.5f, -2.8f, 0},
       {"ingredient.cherries", "ingredient.banana", "ingredient.orange", "ingredient.grapes", "food.cupcake"}, 5, 4},
  };
  // Made once and shared by pointer, so both rounds draw the same dots.
  const auto pathMaterial = PT::DottedLineMaterial(15, 24);
  for (const Round& r : rounds) BuildRound(root->transform(), r, pathMaterial);
  // The count comes from the table, so a new row needs no change here.
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
}

}  // namespace game
