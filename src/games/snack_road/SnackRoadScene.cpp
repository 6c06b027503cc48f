/*
 * Builds the scene in code: a play root with two monster rounds under it, handed to
 * PlayRoundsInTurn. Each round gets a drawing handler with a road template and a game handler with
 * a snack template. A snack built from that template asks the round for its picture and reports
 * back through OnArrived when its road ends, so the round object is the link between the drawing,
 * the snacks, the monster and the stars.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "games/snack_road/SnackRoadRound.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
#include "templates/helpers/PlayScene.h"
#include "templates/path_tracing/DottedLine.h"
#include "templates/helpers/Rewards.h"
#include "engine/render/art.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using MavoBase::Core::Scripts::MiniGame;
using SnackRoad::SnackRoadRound;
namespace PT = MavoBase::GameTemplates::PathTracingGame::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

constexpr float kSnackSize = 1.3f;
constexpr float kMonsterSize = 3.6f;

// One round as plain data. The order of the snacks is the order of their pictures; a missed snack
// uses up a picture too, so the list can wrap round before the stars are full.
struct Round {
  const char* name;
  const char* monster;
  const char* monsterChew;
  Vector3 monsterAt;
  Vector3 hintFrom;
  std::vector<std::string> snacks;
};

Prefab RoadTemplate() {
  return Prefab("Road", [] {
    auto* g = GameObject::Create("Road");
    auto* line = g->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.42f;
    line->startColor = Color(0.78f, 0.5f, 0.25f, 1);
    line->endColor = Color(0.95f, 0.66f, 0.3f, 1);
    line->set_sortingLayerName("Midground");
    // Above the monster's 5 and below the snacks' 20, so a snack rolls on top of its road.
    line->sortingOrder = 10;
    return g;
  });
}

// A snack: the controller sits on the root's child, which it moves, turns and mirrors.
Prefab SnackTemplate(SnackRoadRound* round) {
  // The round is held as a Ref so the builder can test it: without a round the snack is a cookie
  // and reports to nobody.
  return Prefab("Snack", [r = Ref<SnackRoadRound>(round)] {
    auto* g = GameObject::Create("Snack");
    auto* body = GameObject::Create("Body", g->transform());
    auto* picture = body->AddComponent<SpriteRenderer>();
    picture->set_sprite(Art::GetFitted(r ? r->NextSnack() : "food.cookie", {kSnackSize, kSnackSize}));
    picture->set_sortingLayerName("Midground");
    picture->sortingOrder = 20;
    auto* controller = body->AddComponent<PT::TracingCharacterController>();
    controller->speed = 4.5f;
    controller->rotationType = PT::RotationType::LimitedRotation;
    // The listener is handed only the round, so the snack's own controller is captured beside it
    // to tell OnArrived which snack stopped.
    if (r)
      controller->onReachingEnd.AddPersistentListener<SnackRoadRound>(
          r.get(), std::function<void(SnackRoadRound&)>(
                       [c = Ref<PT::TracingCharacterController>(controller)](SnackRoadRound& s) { s.OnArrived(c.get()); }));
    return g;
  });
}

void BuildRound(Transform* parent, const Round& r, const std::shared_ptr<Material>& roadMaterial) {
  auto* g = GameObject::Create(r.name, parent);
  // Switched off before any component is added, so the round is not live while its references are
  // still unset. Nothing in this function switches it on again.
  g->SetActive(false);
  g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<SnackRoadRound>();
  round->snacks = r.snacks;
  round->hintFrom = r.hintFrom;

  auto* monster = GameObject::Create("Monster", g->transform());
  monster->transform()->set_position(r.monsterAt);
  auto* face = monster->AddComponent<SpriteRenderer>();
  round->monsterIdle = Art::GetFitted(r.monster, {kMonsterSize, kMonsterSize});
  round->monsterChew = Art::GetFitted(r.monsterChew, {kMonsterSize, kMonsterSize});
  face->set_sprite(round->monsterIdle);
  face->set_sortingLayerName("Midground");
  face->sortingOrder = 5;
  round->monster = face;
  auto* mouth = GameObject::Create("Mouth", monster->transform());
  // As a child of the monster the mouth follows it, including the scale punch of a chew. OnArrived
  // measures from here, not from the monster's centre.
  mouth->transform()->set_localPosition({0, -0.3f, 0});
  round->mouth = mouth->transform();

  auto* roads = GameObject::Create("Roads", g->transform());
  auto* snacks = GameObject::Create("Snacks", g->transform());
  auto* swipe = g->AddComponent<PT::DrawingSwipeHandler>();
  swipe->_lineRendererTemplate = RoadTemplate();
  swipe->_lineRendererParent = roads->transform();
  swipe->_referenceMaterial = roadMaterial;
  round->swipe = swipe;
  auto* handler = g->AddComponent<PT::PathTracingGameHandler>();
  handler->character = SnackTemplate(round);
  handler->characterParent = snacks->transform();
  round->handler = handler;

  // One star for each listed snack: the pink monster's three snacks mean three feedings to finish.
  round->starRow = U::StarRow::Build(g->transform(), static_cast<int>(r.snacks.size()));
  round->burst = U::StarBurst("Burst", g->transform(), 24, 3.5f, 0.45f, Color(1, 0.85f, 0.3f, 1), Color(1, 0.5f, 0.7f, 1));
  auto* hint = g->AddComponent<Common::Scripts::IdleHint>();
  hint->gesture = [self = Ref<SnackRoadRound>(round)]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    return self ? self->HintGesture() : std::nullopt;
  };
}

}  // namespace

void BuildSnackRoadScene(Scene&) {
  auto* root = U::BuildPlayRoot("SnackRoadSequence", "background.selection");
  const std::vector<Round> rounds = {
      {"PinkMonster", "endless.monster_pink", "endless.monster_pink_chew", {5.6f, -1.4f, 0}, {-5.5f, -1.0f, 0},
       {"food.cupcake", "food.donut", "food.cookie"}},
      {"GreenMonster", "endless.monster_green", "endless.monster_green_chew", {-5.6f, 0.6f, 0}, {5.0f, -2.6f, 0},
       {"ingredient.apples", "ingredient.banana", "ingredient.pear", "ingredient.orange"}},
  };
  // Made once and shared by the roads of both rounds.
  const auto roadMaterial = PT::DottedLineMaterial(16, 32);
  for (const Round& r : rounds) BuildRound(root->transform(), r, roadMaterial);
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
}

}  // namespace game
