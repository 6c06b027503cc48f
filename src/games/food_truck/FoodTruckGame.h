#pragma once
// "Food Truck": the truck drives along a country road to the picnic stand; a tap anywhere moves it
// to the other lane, to pick up the food and keep clear of cones and spilt ketchup. Every pickup
// fills a star; at the stand the round is over.
#include <optional>

#include "minigame/MiniGame.h"
#include "templates/driving_two_lanes/DTLManager.h"
#include "templates/driving_two_lanes/InteractableObjectHandler.h"
#include "templates/helpers/Rewards.h"
#include "templates/helpers/RoadPieces.h"
#include "engine/render/particle_system.h"

namespace game::FoodTruck {

class FoodTruckRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::Core::GameTemplates::DrivingTwoLanes::DTLManager> manager;
  engine::Ref<MavoBase::Core::GameTemplates::DrivingTwoLanes::InteractableObjectHandler> pickups;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::StarRow> starRow;
  engine::Ref<engine::ParticleSystem> burst;
  // The truck's picture, punched on a pickup and shaken on a hit.
  engine::Ref<engine::Transform> body;
  // Moves with the camera: the hint's points are in its space.
  engine::Ref<engine::Transform> view;
  static constexpr float StartDelaySeconds = 1.0f;
  static constexpr float EndDelaySeconds = 1.5f;
  // How far ahead of the truck a pickup in the other lane calls for the hint.
  static constexpr float HintAhead = 9.0f;
  // The camera keeps the truck this far left of the middle of the view.
  static constexpr float CameraAhead = 6.0f;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnPicked();
  void OnHit();
  void OnArrived();
  // Where, in the view's space, to tap for the next pickup when it is in the other lane.
  std::optional<engine::Vector3> LaneToTake() const;
  int Picked() const { return _picked; }
  int Hits() const { return _hits; }
  bool Arrived() const { return _arrived; }

 private:
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::FollowX> _cameraRide;
  int _picked = 0;
  int _hits = 0;
  bool _arrived = false;
};

}  // namespace game::FoodTruck
