// Whole frames of a busy scene on the null backend: sprites, tweens moving some of them, falling
// bodies and an overlay canvas of images in a grid and texts in a column, one text changing
// every frame. Scale 1 is 200 sprites, 50 tweens, 30 bodies, 20 images and 2 texts; scale 10
// is ten times each. Besides the time per frame, "allocs" counts heap allocations per frame
// (operator new is replaced in this program only). Also: a canvas where nothing changes (time
// per graphic), the same canvas with one text changing, and still sprites at two counts (time
// per sprite). The shooter case plays the vertical shooter template under a held finger: its
// usual count is 4 falling enemies and a volley of 3 bullets 3 times a second (some 20 bullets in
// flight); scale 10 is ten times the enemies and ten times the bullets of each volley.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/render.h"
#include "engine/testing/count_allocations.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/SmallHelpers.h"
#include "templates/vertical_shooter/Vertical2dShooter_Bullet.h"
#include "templates/vertical_shooter/Vertical2dShooter_Enemy.h"
#include "templates/vertical_shooter/Vertical2dShooter_Manager.h"
#include "templates/vertical_shooter/Vertical2dShooter_Player.h"


using namespace engine;

namespace {

std::shared_ptr<Sprite> MakeSprite(int px) {
  auto tex = Texture2D::Create(px, px);
  tex->Fill(Color(1, 1, 1, 1));
  return Sprite::Create(tex, Rect(0, 0, float(px), float(px)), {0.5f, 0.5f}, float(px));
}

void MakeCamera() {
  Screen::SetResolution(1280, 720);
  auto* go = GameObject::Create("Main Camera");
  go->set_tag("MainCamera");
  go->transform()->set_position({0, 0, -10});
  auto* c = go->AddComponent<Camera>();
  c->orthographic = true;
  c->orthographicSize = 8;
}

// Rewrites its text every frame.
class Ticker : public Behaviour {
 public:
  Text* text = nullptr;
  int n = 0;
  void Update() override { text->text = "Score " + std::to_string(++n % 1000); }
};

void AddSprites(const std::shared_ptr<Sprite>& sprite, int count, int tweens) {
  const char* layers[] = {"Background", "Default", "Midground", "Foreground"};
  for (int i = 0; i < count; ++i) {
    auto* g = GameObject::Create("Sprite");
    g->transform()->set_position({float(i % 50) * 0.5f - 12, float(i / 50 % 40) * 0.4f - 8, 0});
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->set_sprite(sprite);
    sr->set_sortingLayerName(layers[i % 4]);
    sr->sortingOrder = i % 7;
    if (i < tweens)
      tween::LocalMove(g->transform(), g->transform()->localPosition() + Vector3(1, 0.5f, 0), 1.0f + 0.01f * (i % 50))
          .SetLoops(-1, LoopType::Yoyo);
  }
}

void AddBodies(const std::shared_ptr<Sprite>& sprite, int count) {
  auto* ground = GameObject::Create("Ground");
  ground->transform()->set_position({0, -9, 0});
  ground->AddComponent<BoxCollider2D>()->set_size({200, 1});
  for (int i = 0; i < count; ++i) {
    auto* g = GameObject::Create("Body");
    g->transform()->set_position({float(i % 60) * 0.6f - 18, float(i / 60) * 0.6f - 4, 0});
    g->transform()->set_localScale({0.4f, 0.4f, 1});
    g->AddComponent<SpriteRenderer>()->set_sprite(sprite);
    g->AddComponent<BoxCollider2D>();
    g->AddComponent<Rigidbody2D>();
  }
}

RectTransform* MakeCanvas() {
  auto* root = RectTransform::Create("Canvas");
  root->gameObject()->AddComponent<Canvas>();
  auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  return root;
}

// A grid of images (inside a panel) and a column of texts; the first text changes each frame.
void AddCanvas(const std::shared_ptr<Sprite>& sprite, int images, int texts, bool ticking) {
  RectTransform* root = MakeCanvas();
  auto* grid = RectTransform::Create("Grid", root->transform());
  grid->set_anchorMin({0, 0});
  grid->set_anchorMax({0.7f, 1});
  grid->set_sizeDelta({0, 0});
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  g->cellSize = {40, 40};
  g->spacing = {4, 4};
  for (int i = 0; i < images; ++i) {
    auto* rt = RectTransform::Create("Image", grid->transform());
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->sprite = sprite;
    img->color = Color(1, 0.5f + 0.002f * (i % 100), 0.5f, 1);
  }
  auto* column = RectTransform::Create("Texts", root->transform());
  column->set_anchorMin({0.7f, 0});
  column->set_anchorMax({1, 1});
  column->set_sizeDelta({0, 0});
  auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->childForceExpandHeight = false;
  for (int i = 0; i < texts; ++i) {
    auto* rt = RectTransform::Create("Text", column->transform());
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = "Text " + std::to_string(i);
    t->fontSize = 24;
    if (i == 0 && ticking) rt->gameObject()->AddComponent<Ticker>()->text = t;
  }
}

// Frames per iteration are one engine frame; counters: allocations per frame.
void Frames(benchmark::State& state, test::Harness& h, int items) {
  h.Step(3);
  long long before = engine::test::AllocationCount();
  for (auto _ : state) h.Step();
  long long allocs = engine::test::AllocationCount() - before;
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
  if (items > 0)
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * items,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The busy scene at scale range(0).
void BM_BusyScene(benchmark::State& state) {
  test::Harness h;
  const int k = static_cast<int>(state.range(0));
  MakeCamera();
  auto sprite = MakeSprite(16);
  AddSprites(sprite, 200 * k, 50 * k);
  AddBodies(sprite, 30 * k);
  AddCanvas(sprite, 20 * k, 2 * k, true);
  Frames(state, h, 0);
}
BENCHMARK(BM_BusyScene)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The shooter at scale range(0), firing without pause: enemies falling and recycled, bullets
// pushed, flying, hitting and going back to their pool.
void BM_ShooterScene(benchmark::State& state) {
  namespace VS = game::MavoBase::GameTemplates::Vertical2dShooter::Scripts;
  test::Harness h;
  const int k = static_cast<int>(state.range(0));
  MakeCamera();
  game::ScreenBoundsManager::ResetForTests();
  auto sprite = MakeSprite(16);
  auto* root = GameObject::Create("Shooter");
  root->SetActive(false);
  auto* player = GameObject::Create("Player", root->transform());
  player->transform()->set_position({0, -7, 0});
  auto* box = player->AddComponent<BoxCollider2D>();
  box->set_size({2, 2});
  box->set_isTrigger(true);
  player->AddComponent<SpriteRenderer>()->set_sprite(sprite);
  auto* manager = root->AddComponent<VS::Vertical2dShooter_Manager>();
  manager->_player = player->AddComponent<VS::Vertical2dShooter_Player>();
  manager->_maxEnemyCount = 4 * k;
  manager->_spawnPosition = {0, 9, 0};
  manager->_enemies.push_back(Prefab("Enemy", [sprite] {
    auto* e = GameObject::Create("Enemy");
    e->AddComponent<SpriteRenderer>()->set_sprite(sprite);
    e->AddComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Kinematic);
    e->AddComponent<BoxCollider2D>()->set_size({1.2f, 1.2f});
    auto* enemy = e->AddComponent<VS::Vertical2dShooter_Enemy>();
    enemy->_fallSpeed = 3;
    enemy->_destroyDelay = 0.3f;
    return e;
  }));
  VS::BulletData& volley = manager->Bullet;
  volley.BulletObject = Prefab("Bullet", [sprite] {
    auto* b = GameObject::Create("Bullet");
    b->transform()->set_localScale({0.3f, 0.6f, 1});
    b->AddComponent<SpriteRenderer>()->set_sprite(sprite);
    b->AddComponent<Rigidbody2D>()->set_gravityScale(0);
    b->AddComponent<CircleCollider2D>()->set_radius(0.2f);
    b->AddComponent<VS::Vertical2dShooter_Bullet>();
    return b;
  });
  volley.BulletLocations.clear();
  for (int i = 0; i < 3 * k; ++i) volley.BulletLocations.push_back({0.3f * float(i) - 0.15f * float(3 * k - 1), 1, 0});
  volley.RotationDeviation = 20;
  volley.Speed = 12.0f / Time::fixedDeltaTime();
  volley.FireRate = 3.0f;
  volley.MaxCount = 30 * k;
  root->SetActive(true);
  h.Step(2);
  player->GetComponent<game::MavoBase::GameUtils::Scripts::Draggable>()->onPointerDownEvent.Invoke();
  // The pools warm up and every enemy is under way.
  h.Advance(4.0);
  Frames(state, h, 0);
  game::ScreenBoundsManager::ResetForTests();
}
BENCHMARK(BM_ShooterScene)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Sprites only, every 20th moved by a tween.
void BM_MovingSprites(benchmark::State& state) {
  test::Harness h;
  const int n = static_cast<int>(state.range(0));
  MakeCamera();
  AddSprites(MakeSprite(16), n, n / 20);
  Frames(state, h, n);
}
BENCHMARK(BM_MovingSprites)->Arg(1000)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// Still sprites: per_item is the time per sprite per frame.
void BM_StillSprites(benchmark::State& state) {
  test::Harness h;
  const int n = static_cast<int>(state.range(0));
  MakeCamera();
  AddSprites(MakeSprite(16), n, 0);
  Frames(state, h, n);
}
BENCHMARK(BM_StillSprites)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A canvas where nothing changes: per_item is the time per graphic per frame.
void BM_StaticCanvas(benchmark::State& state) {
  test::Harness h;
  const int n = static_cast<int>(state.range(0));
  MakeCamera();
  AddCanvas(MakeSprite(16), n, n / 10, false);
  Frames(state, h, n + n / 10);
}
BENCHMARK(BM_StaticCanvas)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The same canvas with its first text changing every frame: per_item is the time per graphic.
void BM_CanvasTextChanging(benchmark::State& state) {
  test::Harness h;
  const int n = static_cast<int>(state.range(0));
  MakeCamera();
  AddCanvas(MakeSprite(16), n, n / 10, true);
  Frames(state, h, n + n / 10);
}
BENCHMARK(BM_CanvasTextChanging)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// An empty scene (a camera only): the frame's fixed cost.
void BM_EmptyScene(benchmark::State& state) {
  test::Harness h;
  MakeCamera();
  Frames(state, h, 0);
}
BENCHMARK(BM_EmptyScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
