/*
 * Runs one drive of the food truck: it starts the vehicle after a short delay, answers pickups and
 * hits with effects and counts, and ends the round on arrival. The manager's events, connected by
 * the scene builder, call OnPicked, OnHit and OnArrived, while the idle hint asks LaneToTake where
 * to tap.
 */
#include "games/food_truck/FoodTruckGame.h"

#include <cmath>

#include "templates/helpers/PlayScene.h"
#include "templates/helpers/RoadPieces.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game::FoodTruck {

using namespace engine;
namespace DTL = MavoBase::Core::GameTemplates::DrivingTwoLanes;
namespace U = MavoBase::GameTemplates::UtilityScripts;

void FoodTruckRound::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

void FoodTruckRound::OnEnable() {
  // The camera rides with this round's truck.
  if (!_cameraRide && manager) _cameraRide = U::RideCamera(manager->_vehicleTransform.get(), CameraAhead);
}

void FoodTruckRound::Start() {
  // The delay may outlive the round, so both the round and its manager are checked again when it
  // runs out.
  Invoke(this, [self = Ref<FoodTruckRound>(this)] {
    if (self && self->manager) self->manager->StartVehicle();
  }, StartDelaySeconds);
}

void FoodTruckRound::OnDisable() { U::EndCameraRide(_cameraRide); }

void FoodTruckRound::OnPicked() {
  ++_picked;
  if (ParticleSystem* b = burst.get(); b && body) {
    b->transform()->set_position(body->position() + Vector3{0.8f, 0.6f, -0.1f});
    b->Play();
  }
  if (Transform* t = body.get()) {
    // Ends a punch or shake still running on the body, so effects in quick succession do not pile
    // up.
    tween::Kill(t, true);
    tween::PunchScale(t, {0.12f, 0.12f, 0.0f}, 0.3f, 6, 0.5f);
  }
  if (starRow) starRow->Fill();
}

void FoodTruckRound::OnHit() {
  ++_hits;
  if (Transform* t = body.get()) {
    tween::Kill(t, true);
    tween::PunchRotation(t, {0, 0, 6.0f}, 0.4f, 8, 0.5f);
  }
}

void FoodTruckRound::OnArrived() {
  // A repeated arrival must not end the round twice.
  if (_arrived) return;
  _arrived = true;
  // Whatever stars are left light up at the stand: every drive ends well.
  if (starRow) starRow->FillAll();
  U::EndRound(_miniGame.get(), EndDelaySeconds, "FoodTruck");
}

std::optional<Vector3> FoodTruckRound::LaneToTake() const {
  DTL::DTLManager* m = manager.get();
  DTL::InteractableObjectHandler* food = pickups.get();
  if (_arrived || !m || !food || !view || !m->AcceptsInput() || m->CurrentSpeed() <= 0.0f) return std::nullopt;
  Transform* truck = m->_vehicleTransform.get();
  Transform* motor = m->Motor();
  if (!truck || !motor) return std::nullopt;
  const float x = truck->position().x;
  // The first unprocessed pickup not behind the truck decides, which relies on the list running
  // from left to right. It gives no hint if it lies over 9 units ahead or already shares the
  // truck's lane.
  for (const Ref<DTL::InteractableObject>& o : food->Objects()) {
    if (!o || o->Processed()) continue;
    const Vector3 p = o->transform()->position();
    if (p.x < x) continue;
    if (p.x - x > HintAhead) return std::nullopt;
    const bool foodLow = std::abs(p.y - food->_minY) < 0.01f;
    if (foodLow == m->IsInBottomLane()) return std::nullopt;
    // A tap just ahead of the truck, in the lane the food is in.
    const Vector3 at{x + 2.5f, p.y, 0};
    return view->InverseTransformPoint(at);
  }
  return std::nullopt;
}

}  // namespace game::FoodTruck
