#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "games/cupcake_climb/CupcakeClimbGame.h"
#include "minigame/touch/IdleHint.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "engine/anim/animator_data.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using CupcakeClimb::CupcakeClimbRound;
using MavoBase::Core::Scripts::MiniGame;
namespace J = MavoBase::GameTemplates::JumpOnPlatforms::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// The floor's top in the bakery drawing; rows above it.
constexpr float kFloorY = -4.1f;
// Low enough that the top row and the cupcake on it stay clear of the banner along the top.
constexpr float kSpacing = 1.5f;
const Vector2 kPlatformSize{3.0f, 0.75f};
constexpr int kBiscuit = 1, kWafer = 2;

struct Round {
  const char* name;
  std::vector<J::RowTypes> level;  // the top row first
};

// A platform: its picture, its box for taps, and where on it the cupcake lands.
Prefab Platform(const char* name, const char* art, int range) {
  return Prefab(name, [name, art, range] {
    auto* g = GameObject::Create(name);
    auto* sr = GameObject::Create("Picture", g->transform())->AddComponent<SpriteRenderer>();
    sr->set_sprite(Art::GetFitted(art, kPlatformSize));
    sr->sortingOrder = 10;
    // Generous for small fingers: the box reaches above the platform, where the cupcake would land.
    auto* box = g->AddComponent<BoxCollider2D>();
    box->set_size({kPlatformSize.x + 0.4f, 1.4f});
    box->set_offset({0, 0.3f});
    auto* p = g->AddComponent<J::StandardJumpPlatform>();
    p->_validJumpRange = range;
    p->_platformOffset = {0, kPlatformSize.y / 2, 0};
    return g;
  });
}

GameObject* BuildRound(Transform* parent, const Round& r) {
  auto* g = GameObject::Create(r.name, parent);
  g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<CupcakeClimbRound>();
  auto* floor = GameObject::Create("Floor", g->transform());
  floor->transform()->set_position({0, kFloorY, 0});

  // The cupcake: its feet at its origin, the picture above them (what the animator moves).
  auto* cupcake = GameObject::Create("Cupcake", g->transform());
  auto* picture = GameObject::Create("Picture", cupcake->transform())->AddComponent<SpriteRenderer>();
  picture->set_sprite(Art::GetFitted("cupcake_climb.cupcake", {1.1f, 1.3f}, {0.5f, 0.0f}));
  picture->sortingOrder = 30;
  auto* animator = cupcake->AddComponent<Animator>();
  animator->set_runtimeAnimatorController(AnimatorData::Load("Animators/CupcakeClimb/Cupcake"));

  auto* climb = GameObject::Create("Climb", g->transform());
  auto* character = climb->AddComponent<J::JumpCharacter>();
  character->_characterTransform = cupcake->transform();
  character->_characterAnimator = animator;
  character->_jumpHeight = 1.2f;
  character->_jumpAnimDuration = J::JumpCharacter::JumpSeconds;
  auto* manager = climb->AddComponent<J::JumpOnPlatformManager>();
  manager->_floorTransform = floor->transform();
  manager->_character = character;
  manager->_platformParent = GameObject::Create("Platforms", g->transform())->transform();
  manager->_platformSpacing = kSpacing;
  manager->_platformTemplates = {{kBiscuit, Platform("Biscuit", "cupcake_climb.biscuit", 1)},
                                 {kWafer, Platform("Wafer", "cupcake_climb.wafer", 2)}};
  manager->_levelData = r.level;
  round->manager = manager;

  // The cherry waits at the top row's middle (each level leaves it free).
  auto* cherry = GameObject::Create("Cherry", g->transform())->AddComponent<SpriteRenderer>();
  cherry->set_sprite(Art::GetFitted("cupcake_climb.cherry", {1.1f, 1.2f}));
  cherry->transform()->set_position({0, kFloorY + kSpacing * static_cast<float>(r.level.size()) + 0.9f, 0});
  cherry->sortingOrder = 5;
  round->cherry = cherry->transform();
  round->burst = U::StarBurst("Burst", g->transform(), 30, 4.0f, 0.5f, Color(1, 0.85f, 0.3f, 1), Color(1, 0.45f, 0.6f, 1));

  U::HintFrom(round, &CupcakeClimbRound::PlatformToTap);
  g->SetActive(false);
  return g;
}

}  // namespace

void BuildCupcakeClimbScene(Scene&) {
  auto* root = U::BuildPlayRoot("CupcakeClimbSequence", "cupcake_climb.shelves");
  const std::vector<Round> rounds = {
      // A zigzag up the wall.
      {"Biscuits", {{kBiscuit, 0, kBiscuit}, {0, kBiscuit, 0}, {kBiscuit, 0, kBiscuit}, {0, kBiscuit, 0}}},
      // A gap: only the springy wafer reaches over it.
      {"Wafers", {{kBiscuit, 0, kBiscuit}, {0, kWafer, 0}, {0, 0, 0}, {kBiscuit, 0, kBiscuit}}},
  };
  for (const Round& r : rounds) BuildRound(root->transform(), r);
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
}

}  // namespace game
