/*
 * Builds the two fish pond rounds under one play root, each with its own rod, water, fish, basket,
 * stars and idle hint. Pointer presses on a fish or on the water call the round's FishPondRound,
 * which starts the rod; the rod's manager calls back through its catch event when the fish is
 * landed. The round component has to exist before the rod and the fish, since their listeners are
 * bound to it. Each round is left inactive and the root is handed over to be played round by
 * round.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "games/fish_pond/FishPondGame.h"
#include "minigame/touch/IdleHint.h"
#include "templates/fishing/FishingGameManager.h"
#include "templates/fishing/SplineLineRenderer.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "engine/anim/animator_data.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/kits/splines/splines.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using FishPond::FishPondRound;
using FishPond::PondFish;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameTemplates::FishingGame::FishingGameManager;
using MavoBase::GameTemplates::FishingGame::SplineLineRenderer;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

constexpr float kFishWidth = 1.9f;
constexpr int kWaterOrder = 5;
constexpr int kFishOrder = 20;
constexpr int kRodOrder = 40;
// The rod's grip on the jetty; its drawing's tip is this far up and right of it.
constexpr Vector3 kGrip{-4.6f, 0.5f, 0};
constexpr float kRodSize = 2.6f;
// The pivot lies 24/256 into the drawing and the tip 208/256 further, at 232/256. At size 2.6 that
// makes 2.1125 units both up and right.
constexpr float kTipOffset = kRodSize * 208.0f / 256.0f;

struct Round {
  const char* name;
  std::vector<const char*> fish;
};

// Binds a pointer press on the object to a call on the round, which is passed to the function as
// its first argument.
void OnPointerDown(GameObject* g, FishPondRound* round, std::function<void(FishPondRound&, PointerEventData*)> fn) {
  g->AddComponent<EventTrigger>()->Add(EventTriggerType::PointerDown).AddPersistentListener<FishPondRound>(round, std::move(fn));
}

// The rod on the jetty, its line hanging from the tip, and the manager that casts it.
FishingGameManager* BuildRod(Transform* parent, FishPondRound* round) {
  auto* rodObj = GameObject::Create("Rod", parent);
  rodObj->transform()->set_position(kGrip);
  auto* pole = GameObject::Create("Pole", rodObj->transform());
  auto* poleSprite = pole->AddComponent<SpriteRenderer>();
  // The pivot is put at the grip, so the tip offset counts from the pole's own origin.
  poleSprite->set_sprite(Art::GetFitted("fish_pond.rod", {kRodSize, kRodSize}, {24.0f / 256, 24.0f / 256}));
  poleSprite->sortingOrder = kRodOrder;
  auto* reel = GameObject::Create("Reel", rodObj->transform());
  reel->transform()->set_localPosition({0.42f, 0.42f, -0.01f});
  auto* reelSprite = reel->AddComponent<SpriteRenderer>();
  reelSprite->set_sprite(Art::GetFitted("fish_pond.reel", {0.55f, 0.55f}));
  reelSprite->sortingOrder = kRodOrder + 1;
  auto* tip = GameObject::Create("Tip", pole->transform());
  tip->transform()->set_localPosition({kTipOffset, kTipOffset, 0});

  // The line: a spline from the tip through three points to its end, drawn up to the hook.
  auto* group = GameObject::Create("LineAndHook", parent);
  // The same world point as the tip at rest, about (-2.49, 2.61). The group hangs from the round,
  // not from the rod, so it does not turn with the pole.
  group->transform()->set_position(kGrip + Vector3{kTipOffset, kTipOffset, 0});
  auto* spline = group->AddComponent<splines::Spline>();
  // A child of the tip, so the line's start follows the pole while the other points stay with the
  // group.
  auto* first = GameObject::Create("First", tip->transform())->transform();
  spline->controlPoints.emplace_back(first);
  auto* manager = GameObject::Create("Fishing", parent)->AddComponent<FishingGameManager>();
  // Control points must be added in the order they lie along the line: First, Point1 to Point3,
  // Last. The manager gets the same three middle points to move.
  for (int i = 0; i < 3; ++i) {
    auto* p = GameObject::Create("Point" + std::to_string(i + 1), group->transform())->transform();
    spline->controlPoints.emplace_back(p);
    manager->_splinePoints.emplace_back(p);
  }
  auto* last = GameObject::Create("Last", group->transform())->transform();
  spline->controlPoints.emplace_back(last);
  auto* lineObj = GameObject::Create("Line", group->transform());
  auto* line = lineObj->AddComponent<LineRenderer>();
  line->startWidth = line->endWidth = 0.06f;
  line->startColor = line->endColor = Color(0.36f, 0.23f, 0.16f, 1);
  line->sortingOrder = kRodOrder - 1;
  lineObj->AddComponent<SplineLineRenderer>()->spline = spline;
  auto* hookObj = GameObject::Create("Hook", group->transform());
  auto* hookPicture = GameObject::Create("Picture", hookObj->transform())->AddComponent<SpriteRenderer>();
  // Hangs from its eye, which rides the line.
  hookPicture->set_sprite(Art::GetFitted("fish_pond.hook", {0.45f, 0.6f}, {0.5f, 0.9f}));
  hookPicture->sortingOrder = kFishOrder + 5;
  auto* hook = hookObj->AddComponent<splines::SplineController>();
  hook->speed = 12.0f;
  hook->set_spline(spline);

  manager->_firstPoint = first;
  manager->_lastPoint = last;
  manager->_sway = 0.6f;
  manager->_lineRenderer = line;
  manager->_hookController = hook;
  manager->_lineAndHook = group->transform();
  auto* animator = rodObj->AddComponent<Animator>();
  animator->set_runtimeAnimatorController(AnimatorData::Load("Animators/FishPond/Rod"));
  manager->_fishingRodAnimator = animator;
  // Closes the loop of a catch: the transform given to CatchFish comes back here as the landed
  // fish.
  manager->OnFishCatchSuccess.AddPersistentListener<FishPondRound>(
      round, std::function<void(FishPondRound&, Transform*)>([](FishPondRound& r, Transform* f) { r.OnLanded(f); }));
  // Comes last, once the points, hook, animator and listener are all in place.
  manager->Reset();
  return manager;
}

PondFish* BuildFish(Transform* parent, const char* art, int index, FishPondRound* round) {
  auto* g = GameObject::Create("Fish" + std::to_string(index + 1), parent);
  // Lanes one below the other, each fish starting at its own place and way.
  const float lane = -1.3f - 0.95f * static_cast<float>(index % 4);
  // Within a round of four the starts are -0.5, 7.0, 5.3 and 3.6, all inside the swimming bounds
  // set below. Multiplying by 3 before the remainder scatters neighbours instead of lining them up
  // in a slant.
  g->transform()->set_position({-0.5f + 2.3f * static_cast<float>((index * 3) % 4) + 0.6f * static_cast<float>(index), lane, 0});
  auto* fish = g->AddComponent<PondFish>();
  fish->speed = 0.9f + 0.25f * static_cast<float>(index % 3);
  fish->direction = index % 2 == 0 ? 1.0f : -1.0f;
  fish->minX = -1.2f;
  fish->maxX = 7.8f;
  auto* pictureObj = GameObject::Create("Picture", g->transform());
  auto* picture = pictureObj->AddComponent<SpriteRenderer>();
  picture->set_sprite(Art::GetFitted(art, {kFishWidth, kFishWidth}));
  picture->sortingOrder = kFishOrder + index;
  // A big target for small fingers, the whole fish and a little round it.
  pictureObj->AddComponent<BoxCollider2D>()->set_size({kFishWidth * 1.05f, kFishWidth * 0.8f});
  fish->picture = pictureObj->transform();
  // Holds a Ref instead of a bare pointer; should the fish be gone, the round gets null and
  // ignores the tap.
  OnPointerDown(pictureObj, round, [f = Ref<PondFish>(fish)](FishPondRound& r, PointerEventData*) { r.OnFishTapped(f.get()); });
  return fish;
}

GameObject* BuildRound(Transform* parent, const Round& r) {
  auto* g = GameObject::Create(r.name, parent);
  // Added before FishPondRound, whose Awake looks for it on the same object.
  g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<FishPondRound>();
  round->rod = BuildRod(g->transform(), round);

  // Open water takes the taps that find no fish.
  auto* water = GameObject::Create("Water", g->transform());
  // Covers x from -5.3 to 9.1 and y from -5.1 to 0.2, which takes in the lanes from -1.3 down to
  // -4.15.
  water->transform()->set_position({1.9f, -2.45f, 0});
  auto* waterTint = water->AddComponent<SpriteRenderer>();
  waterTint->set_sprite(U::PlainSprite({14.4f, 5.3f}));
  // Fully clear: the water is drawn by the background, and this object is there for its collider.
  waterTint->set_color(Color(1, 1, 1, 0));
  waterTint->sortingOrder = kWaterOrder;
  water->AddComponent<BoxCollider2D>()->set_size({14.4f, 5.3f});
  OnPointerDown(water, round, [](FishPondRound& fr, PointerEventData* data) {
    Camera* cam = Camera::main();
    if (!cam || !data) return;
    // The event gives a screen position, while the ripple is placed in the world. Only x and y of
    // the result are used.
    fr.OnWaterTapped(cam->ScreenToWorldPoint({data->position.x, data->position.y, 0}));
  });
  auto* ripple = U::Drawing("Ripple", g->transform(), Art::GetFitted("fish_pond.ripple", {1.6f, 0.8f}), "Default", kWaterOrder + 1,
                            Color(1, 1, 1, 0));
  round->ripple = ripple;

  auto* school = GameObject::Create("School", g->transform());
  // The round keeps the fish in the order they are built, which is the order the idle hint goes
  // through them.
  for (size_t i = 0; i < r.fish.size(); ++i) round->fish.emplace_back(BuildFish(school->transform(), r.fish[i], static_cast<int>(i), round));

  auto* basket = GameObject::Create("Basket", g->transform());
  basket->transform()->set_position({-7.3f, -2.2f, 0});
  auto* basketSprite = basket->AddComponent<SpriteRenderer>();
  basketSprite->set_sprite(Art::GetFitted("container.basket", {2.4f, 1.8f}));
  basketSprite->sortingOrder = kFishOrder + 30;
  round->basket = basket->transform();

  // One star for each fish, so the last landing fills the last star and that ends the round.
  round->starRow = U::StarRow::Build(g->transform(), static_cast<int>(r.fish.size()));
  round->burst = U::StarBurst("Burst", g->transform(), 22, 3.2f, 0.4f, Color(1, 0.85f, 0.3f, 1), Color(0.5f, 0.85f, 1, 1));
  auto* hint = g->AddComponent<Common::Scripts::IdleHint>();
  // Asked for afresh each time, as the fish move. Start and end are the same point, which makes
  // the gesture a tap and not a drag.
  hint->gesture = [self = Ref<FishPondRound>(round)]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    if (!self) return std::nullopt;
    std::optional<Vector3> p = self->FishToPick();
    if (!p) return std::nullopt;
    return Common::Scripts::IdleHint::Gesture{*p, *p};
  };
  g->SetActive(false);
  return g;
}

}  // namespace

void BuildFishPondScene(Scene&) {
  auto* root = U::BuildPlayRoot("FishPondSequence", "fish_pond.pond");
  const std::vector<Round> rounds = {
      {"Morning", {"fish_pond.fish_orange", "fish_pond.fish_blue", "fish_pond.fish_pink"}},
      {"Evening", {"fish_pond.fish_green", "fish_pond.fish_pink", "fish_pond.fish_orange", "fish_pond.fish_blue"}},
  };
  // Rounds are built in list order under the root, and the count passed on below must match the
  // number of them.
  for (const Round& r : rounds) BuildRound(root->transform(), r);
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
}

}  // namespace game
