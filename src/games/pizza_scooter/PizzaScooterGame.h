#pragma once
// "Pizza Scooter": the scooter rides over the hills to the customer's house while the child holds
// the green button (the orange one goes back). Pizza slices float along the road: riding through
// one fills a star. Going back past the start, or farther back than the road behind, is refused
// with the wrong sound; a scooter on its back is set on its wheels again. At the house the round
// is over.
#include <optional>
#include <vector>

#include "minigame/MiniGame.h"
#include "templates/driving_single_lane/DSLManager.h"
#include "templates/driving_single_lane/InfiniteObjectSpawner.h"
#include "templates/helpers/Rewards.h"
#include "templates/helpers/RoadPieces.h"
#include "engine/render/particle_system.h"

namespace game::PizzaScooter {

class PizzaScooterRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::DrivingSingleLane::DSLManager> manager;
  engine::Ref<MavoBase::GameTemplates::DrivingSingleLane::InfiniteObjectSpawner> slices;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::StarRow> starRow;
  engine::Ref<engine::ParticleSystem> burst;
  engine::Ref<engine::Transform> goButton, backButton;
  // The hint's frame: it rides with the camera.
  engine::Ref<engine::Transform> view;
  // The scooter's body and wheels, for the upright reset.
  std::vector<engine::Ref<engine::Rigidbody2D>> bodies;
  static constexpr float CameraAhead = 4.5f;
  static constexpr float PickDistance = 1.3f;
  // The road behind is kept this far: going back stops short of its end.
  static constexpr float BackReach = 12.0f;
  static constexpr float UpsideDownSeconds = 1.0f;
  static constexpr float EndDelaySeconds = 1.5f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Go();
  void Back();
  void Release();
  void OnArrived();
  // The green button in the view's space while the scooter stands, for the idle hand.
  std::optional<engine::Vector3> ButtonToHold() const;
  int Picked() const { return _picked; }
  int Refused() const { return _refused; }
  int Righted() const { return _righted; }
  bool Arrived() const { return _arrived; }

 private:
  void PickSlices();
  void KeepBackWithinRoad();
  void KeepUpright();
  void Refuse();
  bool BackTooFar() const;
  engine::Transform* Scooter() const;
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::FollowX> _cameraRide;
  // Where each body stands from the scooter's when it is upright.
  std::vector<engine::Vector2> _uprightOffsets;
  float _startX = 0.0f;
  float _farthest = 0.0f;
  bool _started = false;
  float _upsideDown = 0.0f;
  int _picked = 0;
  int _refused = 0;
  int _righted = 0;
  bool _arrived = false;
};

}  // namespace game::PizzaScooter
