/*
 * Builds two rounds of a shooter in which a chef throws sprinkles at falling treats. Each round is
 * one object holding the MiniGame, the scoring round and a shooter manager, which gets its
 * sprinkle and treat prefabs, its pools and the chef from here. A hit travels from the treat's
 * bullet event to the round, which plays the effects and fills the stars. The prefabs hold a Ref
 * to the round, so the round has to exist before the treats are described.
 */
#include "games/sprinkle_chef/SprinkleChefScene.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "games/sprinkle_chef/SprinkleChefRound.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/IdleHint.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "templates/helpers/TapEffects.h"
#include "templates/vertical_shooter/Vertical2dShooter_Bullet.h"
#include "templates/vertical_shooter/Vertical2dShooter_Enemy.h"
#include "templates/vertical_shooter/Vertical2dShooter_Manager.h"
#include "templates/vertical_shooter/Vertical2dShooter_Player.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameUtils::Scripts::Draggable;
using SprinkleChef::SprinkleChefRound;
namespace U = MavoBase::GameTemplates::UtilityScripts;
namespace VS = MavoBase::GameTemplates::Vertical2dShooter::Scripts;

namespace {

constexpr float kTreatSize = 1.7f;
constexpr int kStars = 6;
// World units a second.
constexpr float kSprinkleSpeed = 9.0f;
constexpr float kFallSpeed = 1.2f;

// The art keys have to be string literals: the treat prefabs keep the bare pointers after the list
// of rounds is gone.
struct Round {
  const char* name;
  std::vector<const char*> treats;
};

// A sprinkle: a small body that flies without gravity, in one of the candy colours.
Prefab Sprinkle() {
  // The colour is drawn inside the builder, so each run of it picks anew.
  return Prefab("Sprinkle", [] {
    static const Color colours[] = {Color(1, 0.45f, 0.6f, 1), Color(0.45f, 0.75f, 1, 1), Color(1, 0.85f, 0.3f, 1),
                                    Color(0.55f, 0.9f, 0.5f, 1), Color(0.8f, 0.6f, 1, 1)};
    auto* g = GameObject::Create("Sprinkle");
    g->AddComponent<Rigidbody2D>()->set_gravityScale(0.0f);
    g->AddComponent<CircleCollider2D>()->set_radius(0.2f);
    auto* picture = GameObject::Create("Picture", g->transform())->AddComponent<SpriteRenderer>();
    picture->set_sprite(Art::GetFitted("sprinkle_chef.sprinkle", {0.24f, 0.6f}));
    picture->set_color(colours[Random::Range(0, static_cast<int>(std::size(colours)))]);
    picture->sortingOrder = 15;
    g->AddComponent<VS::Vertical2dShooter_Bullet>();
    return g;
  });
}

// A treat that floats down; sprinkles that reach it decorate it.
Prefab Treat(const char* art, Ref<SprinkleChefRound> round) {
  return Prefab("Treat", [art, round] {
    auto* g = GameObject::Create("Treat");
    // A kinematic body isn't moved by gravity or collisions, so a sprinkle can't knock the treat
    // off its path.
    g->AddComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Kinematic);
    // 0.765 against half a picture's 0.85, so the sprinkle is seen to touch the treat before it
    // counts.
    g->AddComponent<CircleCollider2D>()->set_radius(kTreatSize * 0.45f);
    auto* picture = GameObject::Create("Picture", g->transform())->AddComponent<SpriteRenderer>();
    picture->set_sprite(Art::GetFitted(art, {kTreatSize, kTreatSize}));
    picture->sortingOrder = 10;
    auto* enemy = g->AddComponent<VS::Vertical2dShooter_Enemy>();
    enemy->_fallSpeed = kFallSpeed;
    enemy->_destroyDelay = 0.4f;
    // The listener holds Refs and checks the round, which may be gone when a late sprinkle
    // arrives.
    enemy->OnBulletHit.AddListener(enemy, [round, t = Ref<Transform>(g->transform()), p = Ref<SpriteRenderer>(picture)] {
      if (round) round->OnTreatHit(t.get(), p.get());
    });
    return g;
  });
}

VS::Vertical2dShooter_Player* BuildChef(Transform* parent) {
  auto* g = GameObject::Create("Chef", parent);
  g->transform()->set_position({0, -3.4f, 0});
  auto* picture = g->AddComponent<SpriteRenderer>();
  picture->set_sprite(Art::GetFitted("character.chef", {2.4f, 2.8f}));
  picture->sortingOrder = 20;
  // A trigger: the sprinkles leave from inside it.
  auto* box = g->AddComponent<BoxCollider2D>();
  box->set_size({2.2f, 2.8f});
  box->set_isTrigger(true);
  auto* drag = g->AddComponent<Draggable>();
  // He follows the finger closely and stays where it let go.
  drag->dragDelay = 0.15f;
  drag->onIncorrectHandle = Draggable::ObjectResetType::None;
  // Keeps him on his row; the hint from ChefToTreat is a level drag and counts on this.
  drag->restrictYAxis = true;
  drag->useSelectionLayer = false;
  return g->AddComponent<VS::Vertical2dShooter_Player>();
}

GameObject* BuildRound(Transform* parent, const Round& r) {
  auto* g = GameObject::Create(r.name, parent);
  g->SetActive(false);
  // Goes on before the round, whose Awake looks for it on this same object.
  g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<SprinkleChefRound>();

  auto* shooter = GameObject::Create("Shooter", g->transform());
  auto* sprinkles = GameObject::Create("Sprinkles", shooter->transform());
  auto* treats = GameObject::Create("Treats", shooter->transform());
  auto* manager = shooter->AddComponent<VS::Vertical2dShooter_Manager>();
  manager->_bulletPoolParent = sprinkles->transform();
  manager->_enemyPoolParent = treats->transform();
  // One prefab for each picture, all reporting to the same round.
  for (const char* art : r.treats) manager->_enemies.push_back(Treat(art, Ref<SprinkleChefRound>(round)));
  // A few at a time, just above the view when they start.
  manager->_maxEnemyCount = 4;
  manager->_spawnPosition = {0, 6.2f, 0};
  VS::BulletData& volley = manager->Bullet;
  volley.BulletObject = Sprinkle();
  // The box reaches 1.4 above his middle and the highest start is at 1.35, so all three lie inside
  // it.
  volley.BulletLocations = {{-0.45f, 1.1f, 0}, {0, 1.35f, 0}, {0.45f, 1.1f, 0}};
  volley.RotationDeviation = 10;
  // The push lasts one physics step.
  volley.Speed = kSprinkleSpeed / Time::fixedDeltaTime();
  volley.FireRate = 3;
  volley.MaxCount = 30;
  manager->_player = BuildChef(g->transform());
  // ChefToTreat gives no hint until both the manager and the chef are set.
  round->manager = manager;
  round->chef = manager->_player;

  round->starRow = U::StarRow::Build(g->transform(), kStars);
  round->burst = U::StarBurst("Burst", g->transform(), 24, 3.5f, 0.45f, Color(1, 0.85f, 0.3f, 1), Color(1, 0.5f, 0.8f, 1));
  round->ripple = U::BuildRipple(g->transform(), 1.8f, 30);
  U::HintFrom(round, &SprinkleChefRound::ChefToTreat);
  return g;
}

}  // namespace

void BuildSprinkleChefScene(Scene&) {
  auto* root = U::BuildPlayRoot("SprinkleChefSequence", "sprinkle_chef.sky");
  U::CatchMissedTapsFor<SprinkleChefRound>(root);
  const std::vector<Round> rounds = {
      {"Bakery", {"food.cupcake", "food.donut", "food.cookie"}},
      {"Party", {"food.cake", "food.ice_cream", "food.pie_cherry", "food.popcorn"}},
  };
  // The count is taken from the list, so a further round needs only a further entry there.
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
  for (const Round& r : rounds) BuildRound(root->transform(), r);
}

}  // namespace game
