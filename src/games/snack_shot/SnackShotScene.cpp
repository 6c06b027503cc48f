/*
 * Builds the scene in code: two rounds under a play root, each with a shape of fruit, a walled
 * field, a tomato with a physics body, an aim line and an idle hint. The counter is shared by the
 * spawn manager and the round, and the round object holds references to the parts it drives. The
 * round, its points and its aim line are built switched off, to be shown later. The nesting of the
 * fruit objects matters, since the round finds them by child position.
 */
#include <functional>
#include <string>
#include <vector>

#include "games/snack_shot/SnackShotRound.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/Counter.h"
#include "minigame/touch/IdleHint.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "templates/path_tracing/DottedLine.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/art.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using MavoBase::Core::Scripts::MiniGame;
using SnackShot::SnackShotRound;
namespace TS = Scripts::MiniGames::TraceTheShape;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// Drawn at twice its size: the foods grow to half scale.
constexpr float kFoodSize = 2.4f;
// The tomato's diameter. Half of it, 0.45, has to stay equal to SnackShotRound::BallRadius, or the
// sweep for fruit would no longer fit the collider.
constexpr float kBallSize = 0.9f;
// Top edge of the ground. The ground box is 1 high, so its centre goes 0.5 lower, at -4.8.
constexpr float kGroundTop = -4.3f;

// One round as plain data: each inner list becomes a group, and each position in it a point with
// one fruit, in world units.
struct Round {
  const char* name;
  std::vector<std::vector<Vector2>> groups;
};

const std::vector<std::pair<const char*, Color>>& Fruit() {
  // Static, so the list is built on the first call and the returned reference stays valid.
  static const std::vector<std::pair<const char*, Color>> fruit = {
      {"ingredient.apples", Color(0.9f, 0.2f, 0.2f, 1)},  {"ingredient.orange", Color(1, 0.6f, 0.1f, 1)},
      {"ingredient.pear", Color(0.8f, 0.85f, 0.2f, 1)},   {"ingredient.banana", Color(1, 0.9f, 0.3f, 1)},
      {"ingredient.cherries", Color(0.8f, 0.1f, 0.2f, 1)}, {"ingredient.grapes", Color(0.6f, 0.3f, 0.8f, 1)},
      {"ingredient.lemon", Color(1, 0.95f, 0.4f, 1)},     {"ingredient.watermelon", Color(0.4f, 0.8f, 0.3f, 1)},
  };
  return fruit;
}

void Wall(const char* name, Transform* parent, Vector2 at, Vector2 size) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_position({at.x, at.y, 0});
  g->AddComponent<BoxCollider2D>()->set_size(size);
}

// Builds group, point, food and burst, each inside the one before. Hanging takes the food as the
// point's first child and Pick takes the burst as the food's first child, so nothing may be put
// ahead of them.
Transform* Shape(Transform* parent, const Round& r) {
  auto* points = GameObject::Create("Points", parent);
  for (size_t g = 0; g < r.groups.size(); ++g) {
    auto* group = GameObject::Create("Group" + std::to_string(g + 1), points->transform());
    for (size_t p = 0; p < r.groups[g].size(); ++p) {
      auto* point = GameObject::Create("Point" + std::to_string(p + 1), group->transform());
      point->transform()->set_position({r.groups[g][p].x, r.groups[g][p].y, 0});
      auto* food = GameObject::Create("Food", point->transform());
      // With no scale, no picture and a disabled box the fruit can be neither seen nor picked;
      // Hanging skips it until its box is enabled.
      food->transform()->set_localScale({0, 0, 0});
      auto* sr = food->AddComponent<SpriteRenderer>();
      sr->set_sortingLayerName("Midground");
      sr->sortingOrder = 10;
      sr->set_enabled(false);
      auto* box = food->AddComponent<BoxCollider2D>();
      // A local size: at half scale 2.4 * 0.9 = 2.16 comes to 1.08 in the world.
      box->set_size({kFoodSize * 0.9f, kFoodSize * 0.9f});
      // A trigger does not push back, so the tomato flies on through the fruit and can pick
      // several in one shot.
      box->set_isTrigger(true);
      box->set_enabled(false);
      // Its burst keeps its own size while the food shrinks away.
      auto* burst = U::StarBurst("Burst", food->transform(), 18, 3.0f, 0.4f, Color::white(), Color::white());
      burst->main.scalingMode = ParticleSystemScalingMode::Local;
    }
  }
  points->SetActive(false);
  return points->transform();
}

void BuildRound(Transform* parent, const Round& r) {
  auto* g = GameObject::Create(r.name, parent);
  // Off while the parts are added and wired, so the round does not run with unset references.
  g->SetActive(false);
  g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<SnackShotRound>();
  auto* counter = g->AddComponent<MavoBase::GameUtils::Scripts::Counter>();
  round->counter = counter;

  auto* shapeObj = GameObject::Create("Shape", g->transform());
  auto* shape = shapeObj->AddComponent<TS::TraceTheShapeSpawnManager>();
  shape->_counter = counter;
  shape->_spawnPoints = Shape(shapeObj->transform(), r);
  for (const auto& [art, colour] : Fruit()) shape->_foodSprites.FoodSpritesArray.push_back({Art::GetFitted(art, {kFoodSize, kFoodSize}), colour});
  shape->_particleEffectScale = 1.0f;
  round->shape = shape;

  auto* field = GameObject::Create("Field", g->transform());
  Wall("Ground", field->transform(), {0, kGroundTop - 0.5f}, {20, 1});
  Wall("Ceiling", field->transform(), {0, 4.9f}, {20, 1});
  // The side walls are 1 wide, so their inner faces are at -8.9 and 8.9. At 12 high they reach
  // past the ground and the ceiling, which leaves no gap in the corners.
  Wall("LeftWall", field->transform(), {-9.4f, 0}, {1, 12});
  Wall("RightWall", field->transform(), {9.4f, 0}, {1, 12});

  auto* ball = GameObject::Create("Tomato", g->transform());
  // Starts 0.6 above its rest height: -4.3 + 0.45 + 0.6 = -3.25.
  ball->transform()->set_position({0, kGroundTop + kBallSize * 0.5f + 0.6f, 0});
  auto* picture = ball->AddComponent<SpriteRenderer>();
  picture->set_sprite(Art::GetFitted("ingredient.tomato", {kBallSize * 1.15f, kBallSize * 1.15f}));
  picture->set_sortingLayerName("Midground");
  picture->sortingOrder = 30;
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>()->set_radius(kBallSize * 0.5f);
  auto* shooter = ball->AddComponent<TS::ShootHandler>();
  shooter->_power = 34.0f;
  round->shooter = shooter;
  // The ground plus one radius, -3.85. Landed rolls the tomato along this height and Update tests
  // landings against it, so it must follow the ground and the ball size.
  round->restY = kGroundTop + kBallSize * 0.5f;

  auto* aim = GameObject::Create("Aim", g->transform())->AddComponent<LineRenderer>();
  aim->startWidth = aim->endWidth = 0.22f;
  aim->startColor = Color(1, 1, 1, 0.95f);
  aim->endColor = Color(1, 1, 1, 0.4f);
  aim->set_sharedMaterial(MavoBase::GameTemplates::PathTracingGame::Scripts::DottedLineMaterial(16, 28));
  aim->sharedMaterial()->SetFloat("_Tiling", 6);
  aim->set_sortingLayerName("Midground");
  aim->sortingOrder = 25;
  aim->gameObject()->SetActive(false);
  round->aim = aim;

  auto* hint = g->AddComponent<Common::Scripts::IdleHint>();
  hint->gesture = [self = Ref<SnackShotRound>(round)]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    return self ? self->HintGesture() : std::nullopt;
  };
}

}  // namespace

void BuildSnackShotScene(Scene&) {
  auto* root = U::BuildPlayRoot("SnackShotSequence", "veggie_patch.garden");
  // Both shapes hold seven fruit: 3 + 4 in the rainbow, 3 + 3 + 1 in the towers.
  const std::vector<Round> rounds = {
      {"Rainbow", {{{-4.2f, 0.6f}, {-2.8f, 1.9f}, {-1.4f, 2.7f}}, {{0, 3.0f}, {1.4f, 2.7f}, {2.8f, 1.9f}, {4.2f, 0.6f}}}},
      {"Towers", {{{-2.4f, 0.2f}, {-2.4f, 1.6f}, {-2.4f, 3.0f}}, {{2.4f, 0.2f}, {2.4f, 1.6f}, {2.4f, 3.0f}}, {{0, 2.2f}}}},
  };
  for (const Round& r : rounds) BuildRound(root->transform(), r);
  // The count comes from the list, so a round added above is included.
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
}

}  // namespace game
