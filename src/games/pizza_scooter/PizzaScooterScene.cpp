/*
 * Builds the delivery ride: a jointed scooter, a road and slices laid ahead of it by spawners, the
 * house, and the buttons and stars that ride with the view. PizzaScooterRound is the hub:
 * BuildRound hands it the manager, slices, stars, burst and buttons, and the pointer and finish
 * events call back into it. The round is put together first and then switched off, and the scene
 * builder passes the root to the helper that plays its rounds.
 */
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "games/pizza_scooter/PizzaScooterGame.h"
#include "minigame/touch/IdleHint.h"
#include "templates/helpers/PlayScene.h"
#include "engine/input/event_system.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game {

using namespace engine;
using MavoBase::Core::Scripts::MiniGame;
using PizzaScooter::PizzaScooterRound;
namespace DSL = MavoBase::GameTemplates::DrivingSingleLane;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// The road's level between the hills; each stretch of road is one hump kHill high.
constexpr float kGroundY = -3.6f;
// Also the step between road pieces, so each hump begins where the last one ends.
constexpr float kStretch = 8.0f;
// Height of a hump from dip to crest, not its swing around a middle line.
constexpr float kHill = 0.8f;
constexpr float kStartX = -PizzaScooterRound::CameraAhead;
// The finish; the scooter coasts on a few units to the house, which stands at a dip between two
// humps, on level ground.
constexpr float kEndX = 116.0f;
// Humps are centred at -25, -17, -9 and so on, with dips halfway between; 123 is such a dip, 148
// past the first centre, or 18 and a half stretches.
constexpr float kHouseX = 123.0f;
constexpr float kWheelRadius = 0.36f;
// Fewer than the slices on the way: with one every 10 units from -2, twelve float before the
// finish at 116, so some may be missed.
constexpr int kStars = 5;
// Used both to place the wheels and to anchor their joints, so each wheel starts exactly at its
// axle.
const Vector2 kRearAnchor{-0.79f, -0.61f}, kFrontAnchor{0.79f, -0.61f};

// One stretch of road: a hump, level at both ends, solid along its top.
Prefab Hill() {
  return Prefab("Hill", [] {
    auto* g = GameObject::Create("Hill");
    g->set_layer(LayerMask::NameToLayer("Ground"));
    std::vector<Vector2> top;
    // Seventeen points, half a unit apart. The height is 0 at x = 0, 0.8 at x = 4 and 0 again at x
    // = 8, and the slope is flat at both ends, so neighbouring humps meet without a kink.
    for (int i = 0; i <= 16; ++i) {
      const float x = kStretch * static_cast<float>(i) / 16.0f;
      top.push_back({x - kStretch / 2, kHill / 2 * (1 - std::cos(2 * Mathf::PI * x / kStretch))});
    }
    g->AddComponent<EdgeCollider2D>()->set_points(top);
    // The drawing is a little wider than the stretch, so that neighbours overlap; its top edge is
    // the road's level (80 of its 380 pixels down).
    U::ArtPicture("Picture", g->transform(), "pizza_scooter.hill", {kStretch + 0.1f, 3.8f}, {0, 0, 0}, 10, {0.5f, 300.0f / 380.0f});
    return g;
  });
}

// A pizza slice floating over the road, bobbing.
Prefab Slice() {
  return Prefab("Slice", [] {
    auto* g = GameObject::Create("Slice");
    auto* picture = U::ArtPicture("Picture", g->transform(), "food.pizza", {1.1f, 1.1f}, {0, 0, 0}, 15);
    // The bobbing is on the child and not on the slice, because the round measures its distance to
    // the slice and hides this first child when it is picked.
    tween::LocalMoveY(picture->transform(), 0.25f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    return g;
  });
}

// The position is in world space, and the wheel is a sibling of the scooter, not its child: a
// joint ties the two bodies together. The tyre has full friction and no bounce.
Rigidbody2D* Wheel(const char* name, Transform* parent, Vector2 at) {
  auto* w = GameObject::Create(name, parent);
  w->transform()->set_position({at.x, at.y, 0});
  auto* body = w->AddComponent<Rigidbody2D>();
  auto* c = w->AddComponent<CircleCollider2D>();
  c->set_radius(kWheelRadius);
  c->set_sharedMaterial(std::make_shared<PhysicsMaterial2D>("Tyre", 1.0f, 0.0f));
  return body;
}

// The joint sits on the scooter and the wheel is its connected body; the anchor is in the
// scooter's own space.
WheelJoint2D* Axle(GameObject* scooter, Rigidbody2D* wheel, Vector2 anchor) {
  auto* j = scooter->AddComponent<WheelJoint2D>();
  j->set_anchor(anchor);
  j->set_connectedBody(wheel);
  j->set_suspension({0.7f, 5.0f, 90.0f});
  j->set_motor({0.0f, 60.0f});
  return j;
}

// The scooter: a body on two sprung wheels, the wheel pictures apart from the physics wheels so
// that the manager turns them by the distance ridden.
DSL::DSLManager* BuildScooter(Transform* parent, PizzaScooterRound* round) {
  // The height is worked up from the wheels: -3.6 + 0.36 + 0.61 + 0.05 gives -2.58. The wheel
  // centres are then at -3.19 and their lowest points at -3.55, just above the road's level.
  const Vector2 at{kStartX, kGroundY + kWheelRadius - kRearAnchor.y + 0.05f};
  auto* scooter = GameObject::Create("Scooter", parent);
  scooter->transform()->set_position({at.x, at.y, 0});
  auto* body = scooter->AddComponent<Rigidbody2D>();
  auto* box = scooter->AddComponent<BoxCollider2D>();
  box->set_size({2.2f, 0.5f});
  box->set_offset({0, -0.3f});
  U::ArtPicture("Body", scooter->transform(), "pizza_scooter.scooter", {2.8f, 2.05f}, {0, 0, 0}, 20);
  Rigidbody2D* rear = Wheel("RearWheel", parent, at + kRearAnchor);
  Rigidbody2D* front = Wheel("FrontWheel", parent, at + kFrontAnchor);
  auto* manager = scooter->AddComponent<DSL::DSLManager>();
  manager->_rearWheelJoint = Axle(scooter, rear, kRearAnchor);
  manager->_frontWheelJoint = Axle(scooter, front, kFrontAnchor);
  manager->_rearWheel = rear->transform();
  manager->_frontWheel = front->transform();
  manager->_rearWheelCollider = rear->GetComponent<CircleCollider2D>();
  // The picture is 0.76 across against a physics wheel of 0.72, a little larger than the circle
  // that rolls.
  const float d = 2 * kWheelRadius + 0.04f;
  manager->_rearWheelGraphics = U::ArtPicture("RearWheelPicture", parent, "pizza_scooter.wheel", {d, d}, {0, 0, -0.01f}, 21)->transform();
  manager->_frontWheelGraphics = U::ArtPicture("FrontWheelPicture", parent, "pizza_scooter.wheel", {d, d}, {0, 0, -0.01f}, 21)->transform();
  manager->_groundLayer = LayerMask::GetMask({"Ground"});
  manager->_endX = kEndX;
  // The scooter's own body must come first: the righting gives up when that entry is missing, and
  // the offsets are measured from the scooter.
  round->bodies = {body, rear, front};
  return manager;
}

// Pressing runs the given method of the round and letting go runs Release, so the scooter is
// driven just while the button is held. The touch circle, 1.05 in radius, reaches slightly past
// the picture's edge.
Transform* Button(const char* name, Transform* view, const char* art, Vector3 at, PizzaScooterRound* round,
                  void (PizzaScooterRound::*press)()) {
  auto* sr = U::ArtPicture(name, view, art, {2.0f, 2.0f}, at, 60);
  sr->set_sortingLayerName("Foreground");
  sr->gameObject()->AddComponent<CircleCollider2D>()->set_radius(1.05f);
  auto* trigger = sr->gameObject()->AddComponent<EventTrigger>();
  trigger->Add(EventTriggerType::PointerDown)
      .AddPersistentListener<PizzaScooterRound>(
          round, std::function<void(PizzaScooterRound&, PointerEventData*)>([press](PizzaScooterRound& r, PointerEventData*) { (r.*press)(); }));
  trigger->Add(EventTriggerType::PointerUp)
      .AddPersistentListener<PizzaScooterRound>(
          round, std::function<void(PizzaScooterRound&, PointerEventData*)>([](PizzaScooterRound& r, PointerEventData*) { r.Release(); }));
  return sr->transform();
}

// Lays copies of a prefab from start onwards, one each step, following the target; ahead and
// behind are the distances for spawning and clearing away.
DSL::InfiniteObjectSpawner* Spawner(const char* name, Transform* parent, Prefab what, Vector3 start, Vector3 step,
                                    Transform* target, float ahead, float behind) {
  auto* s = GameObject::Create(name, parent)->AddComponent<DSL::InfiniteObjectSpawner>();
  s->_objectToSpawn = std::move(what);
  s->_startPosition = start;
  s->_deltaPosition = step;
  s->_targetObject = target;
  s->_distanceToSpawn = ahead;
  s->_distanceToDestroy = behind;
  return s;
}

GameObject* BuildRound(Transform* parent, Transform* hand) {
  auto* g = GameObject::Create("Delivery", parent);
  // The mini-game goes on before the round, whose Awake looks for it on the same object.
  g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<PizzaScooterRound>();
  auto* backdrop = GameObject::Create("Backdrop", g->transform())->AddComponent<U::WrappingTiles>();
  backdrop->tile = U::TilePicture("Sky", "pizza_scooter.sky", backdrop->width, 11.52f);

  DSL::DSLManager* manager = BuildScooter(g->transform(), round);
  round->manager = manager;
  Transform* scooter = manager->transform();
  // The road starts well behind the scooter and is laid as it rides; what it has left far behind goes.
  Spawner("Road", g->transform(), Hill(), {kStartX - 20.5f, kGroundY, 0}, {kStretch, 0, 0}, scooter, 24, 20);
  // Slices float at -2.1, while the scooter's middle rides at about -2.6 in a dip and -1.8 on a
  // crest. Both are well within PickDistance, so riding past is enough to take one.
  round->slices = Spawner("Slices", g->transform(), Slice(), {kStartX + 2.5f, kGroundY + 1.5f, 0}, {10, 0, 0}, scooter, 24, 16);
  U::ArtPicture("House", g->transform(), "pizza_scooter.house", {3.2f, 3.5f}, {kHouseX, kGroundY + 1.65f, 0}, 8);
  manager->OnGameComplete.AddPersistentListener<PizzaScooterRound>(
      round, std::function<void(PizzaScooterRound&)>([](PizzaScooterRound& r) { r.OnArrived(); }));

  // What stays on screen: the buttons and the stars.
  Transform* view = U::RidingView(g->transform(), scooter, PizzaScooterRound::CameraAhead);
  round->goButton = Button("Go", view, "pizza_scooter.go", {7.5f, -3.85f, 0}, round, &PizzaScooterRound::Go);
  round->backButton = Button("Back", view, "pizza_scooter.back", {-7.5f, -3.85f, 0}, round, &PizzaScooterRound::Back);
  // This has to be the same frame as the hint's below: ButtonToHold gives its point in the space
  // of this transform.
  round->view = hand;
  round->starRow = U::StarRow::Build(view, kStars);
  round->burst = U::StarBurst("Burst", g->transform(), 24, 3.5f, 0.45f, Color(1, 0.85f, 0.3f, 1), Color(1, 0.45f, 0.3f, 1));

  U::HintFrom(round, &PizzaScooterRound::ButtonToHold)->frame = hand;
  // Switched off until its turn, so the round does not run while the scene is still being put
  // together.
  g->SetActive(false);
  return g;
}

}  // namespace

// The hand is made before the round, which needs it as the frame for its hint.
void BuildPizzaScooterScene(Scene&) {
  auto* root = U::BuildPlayRoot("PizzaScooterSequence", "pizza_scooter.sky");
  Transform* hand = U::HandOnCamera(root);
  BuildRound(root->transform(), hand);
  U::PlayRoundsInTurn(root, 1);
}

}  // namespace game
