/*
 * Builds the food truck scene: two rounds on a two-lane road, differing in food and length.
 * BuildRound makes the truck, the stand, the food and the obstacles around one DTLManager, then
 * connects the manager's events to FoodTruckRound. Taps take the opposite way, from a touch area
 * that rides with the view to the manager's OnTap. The hand for hints is made once and shared by
 * both rounds. BuildTruck has to run before BuildRoadObjects, which needs the contact box and the
 * vehicle transform.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "games/food_truck/FoodTruckGame.h"
#include "minigame/touch/IdleHint.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "services/audio/AudioHandler.h"
#include "templates/driving_two_lanes/InteractableObject.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/RoadPieces.h"
#include "engine/input/event_system.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using FoodTruck::FoodTruckRound;
using MavoBase::Core::Scripts::MiniGame;
namespace DTL = MavoBase::Core::GameTemplates::DrivingTwoLanes;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// Where the truck's wheels touch the road in each lane.
constexpr float kLowLane = -4.2f;
constexpr float kHighLane = -1.8f;
constexpr float kSpeed = 6.0f;
// The view looks 6 units ahead of the truck, so a start at -6 puts its middle at x = 0.
constexpr float kStartX = -FoodTruckRound::CameraAhead;
constexpr int kStars = 5;

// endX is where the drive ends, and it also sets how many pickups and obstacles the road gets.
struct Round {
  const char* name;
  std::vector<const char*> food;
  float endX;
};

int InteractionLayer() { return LayerMask::NameToLayer("Interaction Layer"); }

// A road object: its picture (what goes when it is met) and its box on the interaction layer,
// out of reach of the taps that change lanes.
Prefab RoadObject(const char* name, const char* art, Vector2 size) {
  // The factory keeps the name and art pointers, not copies of the text, so callers must pass
  // strings that live on, such as literals.
  return Prefab(name, [name, art, size] {
    auto* g = GameObject::Create(name);
    g->set_layer(InteractionLayer());
    auto* box = g->AddComponent<BoxCollider2D>();
    // The box is 70 percent of the picture, so a graze at the edge does not count: food of 1.3
    // square gets a box of 0.91 square.
    box->set_size({size.x * 0.7f, size.y * 0.7f});
    box->set_isTrigger(true);
    auto* object = g->AddComponent<DTL::InteractableObject>();
    object->_selfInteractionCol = box;
    object->_graphics = U::ArtPicture("Graphics", g->transform(), art, size, {0, 0, 0}, 12)->gameObject();
    // Without an audio handler the object is still built, with its sound fields left as they are.
    if (AudioHandler* audio = AudioHandler::Instance()) {
      object->_pickUpSound = audio->GetCommonAudioClip(CommonSound::RightFeedback);
      object->_hitSound = audio->GetCommonAudioClip(CommonSound::WrongFeedback);
    }
    return g;
  });
}

// The truck: the vehicle moves along x, its motor (first child) between the lanes, carrying the
// picture, the wheels and the contact box.
Transform* BuildTruck(Transform* parent, DTL::DTLManager* manager, FoodTruckRound* round) {
  auto* truck = GameObject::Create("Truck", parent);
  truck->transform()->set_position({kStartX, 0, 0});
  auto* motor = GameObject::Create("Motor", truck->transform());
  // The truck itself stays at height 0, so the motor's local y is directly the height of the lane.
  motor->transform()->set_localPosition({0, kLowLane, 0});
  // Lifted by half its height, 1.17 of 2.34, so the picture's bottom edge lies on the motor's
  // origin, the road line. The wheels do the same with 0.37 of 0.74.
  auto* body = U::ArtPicture("Body", motor->transform(), "food_truck.truck", {3.6f, 2.34f}, {0, 1.17f, 0}, 20);
  for (float x : {-0.81f, 1.17f}) {
    auto* wheel = U::ArtPicture("Wheel", motor->transform(), "food_truck.wheel", {0.74f, 0.74f}, {x, 0.37f, -0.01f}, 21);
    manager->_tires.emplace_back(wheel->transform());
  }
  auto* contact = GameObject::Create("Contact", motor->transform());
  contact->set_layer(InteractionLayer());
  contact->transform()->set_localPosition({0.3f, 0.9f, 0});
  auto* box = contact->AddComponent<BoxCollider2D>();
  // Reaches from 0.2 to 1.6 above the road line. In the low lane that is -4.0 to -2.6, well under
  // the boxes of food in the high lane, which begin near -1.46, so the truck touches things in its
  // own lane only.
  box->set_size({3.0f, 1.4f});
  box->set_isTrigger(true);
  manager->_vehicleTransform = truck->transform();
  round->body = body->transform();
  return contact->transform();
}

DTL::InteractableObjectHandler* BuildRoadObjects(const char* name, Transform* parent, DTL::DTLManager* manager,
                                                 Transform* contact, bool pickup, std::vector<Prefab> templates,
                                                 float lift, int count, float startX, float deltaX) {
  auto* g = GameObject::Create(name, parent);
  auto* handler = g->AddComponent<DTL::InteractableObjectHandler>();
  handler->_interactableObjectTemplates = std::move(templates);
  handler->_isPickable = pickup;
  handler->_count = count;
  handler->_startX = startX;
  handler->_deltaX = deltaX;
  // The lift raises an object's middle above the road line: food at 0.8 stands at -3.4 or -1.0.
  // LaneToTake compares a pickup's height with _minY to tell its lane, so food must stand exactly
  // at these heights.
  handler->_minY = kLowLane + lift;
  handler->_maxY = kHighLane + lift;
  handler->_manager = manager;
  handler->_vehicleInteractable = contact->gameObject();
  handler->_vehicleSpriteRendererGroup = MavoBase::GameUtils::Scripts::GroupOf(manager->_vehicleTransform->gameObject());
  return handler;
}

GameObject* BuildRound(Transform* parent, const Round& r, Transform* hand) {
  auto* g = GameObject::Create(r.name, parent);
  // MiniGame goes on before FoodTruckRound, which looks it up on the same object in Awake.
  g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<FoodTruckRound>();

  auto* drive = GameObject::Create("Drive", g->transform());
  auto* manager = drive->AddComponent<DTL::DTLManager>();
  manager->_background = U::TilePicture("Road", "food_truck.road", DTL::DTLManager::Width, 11.52f);
  manager->_currentSpeed = kSpeed;
  manager->_minY = kLowLane;
  manager->_maxY = kHighLane;
  manager->_endPosition = {r.endX, 0, 0};
  Transform* contact = BuildTruck(g->transform(), manager, round);
  auto* stand = GameObject::Create("Stand", g->transform());
  // Set 4.4 to the right of the stand's root, so a truck standing at the root, reaching to 1.8,
  // stops short of the picture, which begins at 3.1.
  U::ArtPicture("Picture", stand->transform(), "food_truck.stand", {2.6f, 3.4f}, {4.4f, 1.2f, 0}, 5);
  manager->_endTransform = stand->transform();

  // The division is cut to a whole number: 80 gives 66 / 8, so 8 pickups, and 96 gives 82 / 8, so
  // 10. Starting at 10 with steps of 8, the last one lies at least 12 units before the end, at 66
  // for the shorter road.
  const int pickups = static_cast<int>((r.endX - 14.0f) / 8.0f);
  std::vector<Prefab> food;
  for (const char* art : r.food) food.push_back(RoadObject("Food", art, {1.3f, 1.3f}));
  // The round keeps this handler alone, so the hint looks at food and ignores the obstacles.
  round->pickups = BuildRoadObjects("Pickups", g->transform(), manager, contact, true, std::move(food), 0.8f, pickups, 10, 8);
  // Half as many obstacles as pickups, at twice the step. They start at 14, midway between the
  // pickup steps at 10 and 18, which leaves room to change lanes between the two.
  BuildRoadObjects("Obstacles", g->transform(), manager, contact, false,
                   {RoadObject("Cone", "food_truck.cone", {1.0f, 1.2f}),
                    RoadObject("Ketchup", "food_truck.puddle", {1.8f, 0.84f})},
                   0.45f, pickups / 2, 14, 16);
  round->manager = manager;
  manager->OnPickObject.AddPersistentListener<FoodTruckRound>(round, std::function<void(FoodTruckRound&)>([](FoodTruckRound& x) { x.OnPicked(); }));
  manager->OnHitObject.AddPersistentListener<FoodTruckRound>(round, std::function<void(FoodTruckRound&)>([](FoodTruckRound& x) { x.OnHit(); }));
  manager->OnGameOver.AddPersistentListener<FoodTruckRound>(round, std::function<void(FoodTruckRound&)>([](FoodTruckRound& x) { x.OnArrived(); }));

  // What stays on screen: the touch area, the stars.
  Transform* view = U::RidingView(g->transform(), manager->_vehicleTransform.get(), FoodTruckRound::CameraAhead);
  // A child of the riding view, so taps keep landing on it however far the truck has gone.
  auto* touch = GameObject::Create("TouchArea", view);
  touch->AddComponent<BoxCollider2D>()->set_size({24, 12});
  touch->AddComponent<EventTrigger>()
      ->Add(EventTriggerType::PointerDown)
      .AddPersistentListener<DTL::DTLManager>(
          manager, std::function<void(DTL::DTLManager&, PointerEventData*)>([](DTL::DTLManager& m, PointerEventData*) { m.OnTap(); }));
  // LaneToTake gives its points in this transform's space, so it must be the same one that is set
  // as the hint's frame below; otherwise the hand would point beside the lane.
  round->view = hand;
  round->starRow = U::StarRow::Build(view, kStars);
  // Belongs to the round, not the view: OnPicked moves it to the truck, and it then stays behind
  // on the road as the truck drives on.
  round->burst = U::StarBurst("Burst", g->transform(), 24, 3.5f, 0.45f, Color(1, 0.85f, 0.3f, 1), Color(1, 0.5f, 0.4f, 1));

  U::HintFrom(round, &FoodTruckRound::LaneToTake)->frame = hand;
  g->SetActive(false);
  return g;
}

}  // namespace

void BuildFoodTruckScene(Scene&) {
  auto* root = U::BuildPlayRoot("FoodTruckSequence", "food_truck.road");
  Transform* hand = U::HandOnCamera(root);
  const std::vector<Round> rounds = {
      {"Breakfast", {"food.donut", "food.cupcake", "food.cookie", "food.fried_egg"}, 80.0f},
      {"Lunch", {"food.burger", "food.fries", "food.hot_dog", "food.pizza"}, 96.0f},
  };
  for (const Round& r : rounds) BuildRound(root->transform(), r, hand);
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
}

}  // namespace game
