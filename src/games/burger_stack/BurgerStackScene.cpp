/*
 * Builds the falling-piece game as two rounds played in turn, a burger and then a sandwich, from
 * one table of data. BuildRound makes a sliding plate with a catch area and basket, a spawner and
 * a progress bar, and wires their events to the BurgerStackRound that keeps the score. A piece
 * entering the catch area goes to the round, from there to the basket, and comes back as a catch
 * or a miss. A full bar ends the sandwich directly and the burger after the spawner reports its
 * end.
 */
#include "games/burger_stack/BurgerStackScene.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "games/burger_stack/BurgerStackRound.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/Counter.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/IdleHint.h"
#include "minigame/touch/SmallHelpers.h"
#include "templates/collect_food/SpawnedTopping.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/RestrictMovement.h"
#include "templates/helpers/Rewards.h"
#include "templates/helpers/TapEffects.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_data.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using BurgerStack::BurgerStackRound;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameUtils::Scripts::Draggable;
namespace CF = Scripts::MiniGames::CollectFood;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// Both the trigger on each piece and the one on the catch area compare against this tag, so they
// have to share it.
constexpr const char* kPieceTag = "Topping";
constexpr float kPieceWidth = 2.6f;
// Serves as the plate's starting height and as both limits of its vertical movement.
constexpr float kPlateY = -3.7f;
constexpr float kBarWidth = 5.0f;

struct Piece {
  const char* art;
  float height;
};

// One entry of the rounds table; everything that differs between the two rounds is here, apart
// from the burger's top bun, which BuildRound adds by type.
struct Round {
  const char* name;
  CF::GameType type;
  const char* plate;
  // For the sandwich the order matters: the spawner moves on one sprite after each catch, so this
  // is the stack from bottom to top.
  std::vector<Piece> pieces;
  // How many catches fill the bar. The sandwich has as many pieces as catches, so each kind lands
  // once.
  int catches;
};

// A falling piece: a body that falls slowly; its picture is given by the spawner.
Prefab FallingPiece() {
  return Prefab("Topping", [] {
    auto* g = GameObject::Create("Topping");
    g->AddComponent<Rigidbody2D>()->set_gravityScale(0.22f);
    // 2.6 * 0.85 gives a body 2.21 wide, narrower than its picture and than the 2.86 wide catch
    // area.
    g->AddComponent<BoxCollider2D>()->set_size({kPieceWidth * 0.85f, 0.4f});
    g->AddComponent<Rigidbody2DTriggers>()->_tagToCompare = kPieceTag;
    GameObject::Create("Picture", g->transform())->AddComponent<SpriteRenderer>();
    g->AddComponent<CF::SpawnedTopping>();
    return g;
  });
}

// The bar along the top: a pill that fills from the left, driven by its animator.
CF::ProgressBarHandler* Bar(Transform* parent, int catches) {
  auto* g = GameObject::Create("ProgressBar", parent);
  g->transform()->set_position({0, 3.45f, 0});
  auto* frame = g->AddComponent<SpriteRenderer>();
  frame->set_sprite(Art::GetFitted("ui.pill", {kBarWidth + 0.3f, 0.75f}));
  frame->set_color(Color(0.36f, 0.23f, 0.16f, 0.55f));
  frame->set_sortingLayerName("Foreground");
  auto* pivot = GameObject::Create("Pivot", g->transform());
  // The pivot lies on the left edge of the fill, at -2.5, and the fill is set 2.5 back to the
  // right. Scaling the pivot in x therefore stretches the fill rightwards while its left end stays
  // put.
  pivot->transform()->set_localPosition({-kBarWidth * 0.5f, 0, -0.01f});
  auto* fill = GameObject::Create("Fill", pivot->transform())->AddComponent<SpriteRenderer>();
  fill->transform()->set_localPosition({kBarWidth * 0.5f, 0, 0});
  fill->set_sprite(Art::GetFitted("ui.pill", {kBarWidth, 0.55f}));
  fill->set_color(Color(0.55f, 0.85f, 0.35f, 1));
  fill->set_sortingLayerName("Foreground");
  fill->sortingOrder = 1;
  auto* animator = g->AddComponent<Animator>();
  animator->set_runtimeAnimatorController(AnimatorData::Load("Animators/BurgerStack/ProgressBar"));
  auto* bar = g->AddComponent<CF::ProgressBarHandler>();
  bar->_progressBarAnimator = animator;
  bar->_progressBarAnimationState = "Progress";
  // The bar is full after this many IncreaseCount calls, one for each catch the round counts.
  bar->_colliderCount = catches;
  return bar;
}

GameObject* BuildRound(Transform* parent, const Round& r) {
  auto* g = GameObject::Create(r.name, parent);
  // The round is built inactive and left so; its turn in the sequence shows it.
  g->SetActive(false);
  g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<BurgerStackRound>();

  // The plate the finger slides along the bottom; the stack is laid on it.
  auto* plate = GameObject::Create("Plate", g->transform());
  plate->transform()->set_position({0, kPlateY, 0});
  plate->AddComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Kinematic);
  auto* picture = plate->AddComponent<SpriteRenderer>();
  picture->set_sprite(Art::GetFitted(r.plate, {kPieceWidth + 0.2f, 0.9f}));
  picture->sortingOrder = -1;
  // Wide for a small finger, but wholly below the catch area: the copy the touch kit makes of
  // it is solid, and a piece must reach the catch area before anything it could rest on.
  auto* hold = plate->AddComponent<BoxCollider2D>();
  hold->set_size({kPieceWidth + 0.8f, 1.2f});
  hold->set_offset({0, -0.4f});
  hold->set_isTrigger(true);
  auto* drag = plate->AddComponent<Draggable>();
  drag->dragDelay = 0.15f;
  // A plate let go stays where it is instead of returning to its start.
  drag->onIncorrectHandle = Draggable::ObjectResetType::None;
  drag->restrictYAxis = true;
  drag->useSelectionLayer = false;
  auto* bounds = plate->AddComponent<U::RestrictMovement>();
  bounds->MinimumX = -7.2f;
  bounds->MaximumX = 7.2f;
  // Equal limits pin the plate to its line, leaving x free from -7.2 to 7.2. That range covers the
  // spawn points at -4.5, 0 and 4.5.
  bounds->MinimumY = bounds->MaximumY = kPlateY;
  round->plate = plate->transform();

  auto* catcherObj = GameObject::Create("Catcher", plate->transform());
  // The area is centred at -3.7 + 0.25 = -3.45 and is 0.4 high, so its top is at -3.25. The top of
  // the grab box is at -3.7 - 0.4 + 0.6 = -3.5, and a falling piece meets the catch area first.
  catcherObj->transform()->set_localPosition({0, 0.25f, 0});
  auto* area = catcherObj->AddComponent<BoxCollider2D>();
  area->set_size({kPieceWidth * 1.1f, 0.4f});
  area->set_isTrigger(true);
  auto* catcher = catcherObj->AddComponent<Rigidbody2DTriggers>();
  catcher->_tagToCompare = kPieceTag;
  catcher->OnTriggerEnter.AddPersistentListener<BurgerStackRound>(
      round, std::function<void(BurgerStackRound&, Collider2D*)>([](BurgerStackRound& rr, Collider2D* c) { rr.OnPieceArrived(c); }));
  // The basket answers through the two events below, one call for a piece that lands and one for a
  // piece that does not; the round does its counting there.
  auto* basket = catcherObj->AddComponent<CF::BasketHandler>();
  basket->_gameType = r.type;
  basket->_objectScale = 1.0f;
  // Pieces are stored under the plate so that the stack travels with it.
  basket->_storageParent = plate->transform();
  basket->_landingTransitionTime = 0.25f;
  basket->_landingEscapeTransitionTime = 1.2f;
  // OnCaught already plays a sound for each catch, so the basket stays silent.
  basket->_hasCatchSound = false;
  // Heights of the stack above the plate, lowest first. There are five, the same as the catches in
  // both rounds, so a change to one calls for a change to the other.
  basket->_fixedPositions = {{0, 0.3f}, {0, 0.6f}, {0, 0.85f}, {0, 1.2f}, {0, 1.55f}};
  basket->_landingFX = U::StarBurst("Landing", g->transform(), 10, 2.0f, 0.3f, Color(1, 0.9f, 0.5f, 1), Color::white());
  basket->OnLandingCaught.AddPersistentListener<BurgerStackRound>(
      round, std::function<void(BurgerStackRound&)>([](BurgerStackRound& rr) { rr.OnCaught(); }));
  basket->OnLandingMissed.AddPersistentListener<BurgerStackRound>(
      round, std::function<void(BurgerStackRound&)>([](BurgerStackRound& rr) { rr.OnMissedPiece(); }));
  round->basket = basket;

  auto* spawnerObj = GameObject::Create("Spawner", g->transform());
  spawnerObj->AddComponent<MavoBase::GameUtils::Scripts::Counter>();
  auto* spawner = spawnerObj->AddComponent<CF::ToppingsSpawner>();
  // The basket was given the same type above; the two must agree, and the round reads this one to
  // choose its ending.
  spawner->_gameType = r.type;
  spawner->_basket = basket;
  spawner->_spawnObjectTemplate = FallingPiece();
  for (const Piece& p : r.pieces) spawner->_toppingSprites.push_back(Art::GetFitted(p.art, {kPieceWidth, p.height}));
  for (int i = 0; i < 3; ++i) {
    auto* point = GameObject::Create("Point" + std::to_string(i + 1), spawnerObj->transform());
    // Gives x = -4.5, 0 and 4.5, all at the height of 5.6.
    point->transform()->set_position({-4.5f + 4.5f * static_cast<float>(i), 5.6f, 0});
    spawner->spawnPoints.emplace_back(point->transform());
  }
  // One piece in the air at a time, a calm rhythm for small hands.
  spawner->SpawnIntervalRange = {3.0f, 3.6f};
  spawner->_innerToppingsScaleValue = 0.92f;
  if (r.type == CF::GameType::Burger) {
    // The top bun waits above the view until the stack is done.
    auto* top = GameObject::Create("TopBun", plate->transform());
    // Starts at -3.7 + 12 = 8.3. As a child of the plate it follows each slide, so it is over the
    // stack when it comes down.
    top->transform()->set_localPosition({0, 12, 0});
    auto* bun = GameObject::Create("Picture", top->transform())->AddComponent<SpriteRenderer>();
    bun->set_sprite(Art::GetFitted("burger_stack.bun_top", {kPieceWidth + 0.2f, 1.2f}));
    bun->transform()->set_localPosition({0, 0.2f, 0});
    spawner->_finalTopping = top->transform();
    // Only the burger listens here; the sandwich reaches OnDone straight from OnCollected.
    spawner->OnSpawningEnd.AddPersistentListener<BurgerStackRound>(
        round, std::function<void(BurgerStackRound&)>([](BurgerStackRound& rr) { rr.OnDone(); }));
  }
  round->spawner = spawner;

  round->bar = Bar(g->transform(), r.catches);
  // Filling the bar is what closes the scoring; the round does not compare its own count with the
  // number of catches.
  round->bar->OnToppingsCollected.AddPersistentListener<BurgerStackRound>(
      round, std::function<void(BurgerStackRound&)>([](BurgerStackRound& rr) { rr.OnCollected(); }));
  round->burst = U::StarBurst("Burst", g->transform(), 24, 3.5f, 0.45f, Color(1, 0.85f, 0.3f, 1), Color(0.6f, 1, 0.4f, 1));
  round->ripple = U::BuildRipple(g->transform(), 1.8f, 30);
  U::HintFrom(round, &BurgerStackRound::PlateToPiece);
  return g;
}

}  // namespace

void BuildBurgerStackScene(Scene&) {
  auto* root = U::BuildPlayRoot("BurgerStackSequence", "background.kitchen");
  U::CatchMissedTapsFor<BurgerStackRound>(root);
  const std::vector<Round> rounds = {
      {"Burger",
       CF::GameType::Burger,
       "burger_stack.bun_bottom",
       {{"burger_stack.lettuce", 0.4f}, {"burger_stack.patty", 0.7f}, {"burger_stack.cheese", 0.4f}},
       5},
      {"Sandwich",
       CF::GameType::Sandwich,
       "burger_stack.toast",
       {{"burger_stack.lettuce", 0.4f},
        {"burger_stack.cheese", 0.4f},
        {"burger_stack.tomato", 0.4f},
        {"burger_stack.patty", 0.6f},
        {"burger_stack.toast", 0.55f}},
       5},
  };
  // The number of rounds given here has to match the rounds built under the root just below.
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
  for (const Round& r : rounds) BuildRound(root->transform(), r);
}

}  // namespace game
