#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/fruit_chop/FruitChopGame.h"
#include "minigame/touch/IdleHint.h"
#include "templates/fruit_slash/AngularVelocity2DAwakeSetter.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/art.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using FruitChop::FruitChopRound;
using MavoBase::Core::Scripts::MiniGame;
namespace FS = MavoBase::GameTemplates::FruitSlash;
namespace FS2D = MavoBase::GameTemplates::FruitSlash2D;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

constexpr float kFruitSize = 1.6f;
constexpr int kStars = 6;
// Thrown fruit falls slowly: about four seconds in the air, time for a small hand.
constexpr float kGravity = 0.45f;
constexpr int kFruitOrder = 20;

struct Food {
  const char* art;
  Color juice;
};

struct Round {
  const char* name;
  std::vector<Food> foods;
};

// One half of a cut fruit: the top or bottom half of its picture, the cut face along the cut.
void Half(Transform* parent, const char* name, const std::shared_ptr<Sprite>& whole, bool top, Color flesh) {
  auto* g = GameObject::Create(name, parent);
  auto* body = g->AddComponent<Rigidbody2D>();
  body->set_gravityScale(kGravity * 1.6f);
  g->AddComponent<FS2D::AngularVelocity2DAwakeSetter>();
  if (!whole) return;
  const Rect r = whole->rect();
  const Rect half = top ? Rect(r.x, r.y + r.height / 2, r.width, r.height / 2) : Rect(r.x, r.y, r.width, r.height / 2);
  auto* picture = GameObject::Create("Picture", g->transform())->AddComponent<SpriteRenderer>();
  picture->set_sprite(Sprite::Create(whole->texture(), half, {0.5f, top ? 0.0f : 1.0f}, whole->pixelsPerUnit()));
  picture->sortingOrder = kFruitOrder;
  const float width = r.width / whole->pixelsPerUnit();
  auto* face = GameObject::Create("Face", g->transform())->AddComponent<SpriteRenderer>();
  face->set_sprite(Art::GetFitted("fruit_chop.cut_face", {width * 0.86f, width * 0.3f}));
  face->set_color(flesh);
  face->sortingOrder = kFruitOrder + 1;
}

// What a fruit becomes when cut: its two halves, which part and fall.
Prefab Sliced(const char* art, Color flesh) {
  return Prefab("Sliced", [art, flesh] {
    auto* g = GameObject::Create("Sliced");
    const std::shared_ptr<Sprite> whole = Art::GetFitted(art, {kFruitSize, kFruitSize});
    Half(g->transform(), "Top", whole, true, flesh);
    Half(g->transform(), "Bottom", whole, false, flesh);
    return g;
  });
}

// A thrown fruit: a body the spawner pushes up, a trigger the blade cuts.
Prefab Fruit(const Food& food, Ref<FruitChopRound> round) {
  return Prefab("Fruit", [food, round] {
    auto* g = GameObject::Create("Fruit");
    auto* body = g->AddComponent<Rigidbody2D>();
    body->set_gravityScale(kGravity);
    auto* circle = g->AddComponent<CircleCollider2D>();
    circle->set_radius(kFruitSize * 0.45f);
    circle->set_isTrigger(true);
    auto* picture = GameObject::Create("Picture", g->transform())->AddComponent<SpriteRenderer>();
    picture->set_sprite(Art::GetFitted(food.art, {kFruitSize, kFruitSize}));
    picture->sortingOrder = kFruitOrder;
    auto* fruit = g->AddComponent<FS::FSFruit>();
    fruit->fruitSlicedTemplate = Sliced(food.art, food.juice);
    fruit->_cutSound = AudioClip::Load("Audio/Cooking/chop");
    const Color juice = food.juice;
    fruit->onSliced.AddPersistentListener<FS::FSFruit>(
        fruit, std::function<void(FS::FSFruit&, GameObject*)>([round, juice](FS::FSFruit& f, GameObject* copy) {
          if (round) round->OnSliced(&f, copy, juice);
        }));
    return g;
  });
}

// The blade's trail: a white streak that thins and fades behind the finger.
Prefab BladeTrail() {
  return Prefab("BladeTrail", [] {
    auto* g = GameObject::Create("BladeTrail");
    auto* trail = g->AddComponent<TrailRenderer>();
    trail->time = 0.25f;
    trail->minVertexDistance = 0.05f;
    trail->startWidth = 0.4f;
    trail->endWidth = 0.0f;
    trail->set_startColor(Color(1, 1, 1, 0.95f));
    trail->set_endColor(Color(0.75f, 0.9f, 1, 0));
    trail->set_sortingLayerName("Foreground");
    trail->sortingOrder = 50;
    return g;
  });
}

// Built first, before the rounds: a kinematic body whose collider the fruit triggers feel.
FS2D::Scripts::FSBlade* BuildBlade(Transform* parent) {
  auto* g = GameObject::Create("Blade", parent);
  g->AddComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Kinematic);
  g->AddComponent<CircleCollider2D>()->set_radius(0.3f);
  auto* blade = g->AddComponent<FS2D::Scripts::FSBlade>();
  blade->bladeTrailTemplate = BladeTrail();
  return blade;
}

GameObject* BuildRound(Transform* parent, const Round& r, FS2D::Scripts::FSBlade* blade) {
  auto* g = GameObject::Create(r.name, parent);
  g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<FruitChopRound>();
  round->blade = blade;

  auto* spawnerObj = GameObject::Create("Spawner", g->transform());
  auto* spawner = spawnerObj->AddComponent<FS::FSFruitSpawner>();
  // Below the counter's edge, thrown up towards a point high above the middle: the outer ones
  // lean in a little, the middle one goes straight up, and two seldom meet.
  for (int i = 0; i < 3; ++i) {
    auto* point = GameObject::Create("Point" + std::to_string(i + 1), spawnerObj->transform());
    point->transform()->set_position({-6.0f + 6.0f * static_cast<float>(i), -6.6f, 0});
    spawner->spawnPoints.emplace_back(point->transform());
  }
  auto* aim = GameObject::Create("Aim", spawnerObj->transform());
  aim->transform()->set_position({0, 20, 0});
  spawner->direction = aim->transform();
  for (const Food& f : r.foods) spawner->fruitTemplates.push_back(Fruit(f, round));
  spawner->startForce = 9.0f;
  spawner->minDelay = 1.2f;
  spawner->maxDelay = 2.0f;
  round->spawner = spawner;

  round->starRow = U::StarRow::Build(g->transform(), kStars);
  round->juice = U::StarBurst("Juice", g->transform(), 18, 3.0f, 0.4f, Color(1, 0.85f, 0.3f, 1), Color::white());
  auto* hint = g->AddComponent<Common::Scripts::IdleHint>();
  hint->gesture = [self = Ref<FruitChopRound>(round)]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    if (!self) return std::nullopt;
    std::optional<Vector3> f = self->FruitInTheAir();
    if (!f) return std::nullopt;
    // A swipe across the middle of the throws, where every fruit passes.
    return Common::Scripts::IdleHint::Gesture{{-3.5f, 0.5f, 0}, {3.5f, 0.5f, 0}};
  };
  g->SetActive(false);
  return g;
}

}  // namespace

void BuildFruitChopScene(Scene&) {
  auto* root = U::BuildPlayRoot("FruitChopSequence", "fruit_chop.table");
  auto* blade = BuildBlade(root->transform());
  // The counter's front over the fruit: it comes up from behind it and the halves fall back there.
  auto* counter = GameObject::Create("Counter", root->transform());
  counter->transform()->set_position({0, -3.88f, 0});
  auto* front = counter->AddComponent<SpriteRenderer>();
  front->set_sprite(Art::GetFitted("fruit_chop.counter", {18, 2.3625f}));
  front->sortingOrder = kFruitOrder + 10;

  const std::vector<Round> rounds = {
      {"Orchard",
       {{"ingredient.apples", Color(1, 0.95f, 0.75f, 1)},
        {"ingredient.orange", Color(1, 0.7f, 0.25f, 1)},
        {"ingredient.pear", Color(0.95f, 1, 0.7f, 1)},
        {"ingredient.lemon", Color(1, 0.95f, 0.45f, 1)}}},
      {"Summer",
       {{"ingredient.watermelon", Color(1, 0.35f, 0.4f, 1)},
        {"ingredient.pineapple", Color(1, 0.88f, 0.35f, 1)},
        {"ingredient.tomato", Color(1, 0.4f, 0.3f, 1)},
        {"ingredient.lime", Color(0.7f, 0.95f, 0.45f, 1)}}},
  };
  for (const Round& r : rounds) BuildRound(root->transform(), r, blade);
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
}

}  // namespace game
