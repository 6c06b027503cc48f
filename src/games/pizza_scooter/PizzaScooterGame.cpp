/*
 * Runs one scooter ride: the buttons call Go, Back and Release, which drive the manager, while
 * Update follows the scooter each frame. The first Update that finds a scooter records the start
 * and the upright layout; the picking, the limit on riding back and the righting work from there.
 * OnArrived sets _arrived, after which Go, Back and the righting do nothing.
 */
#include "games/pizza_scooter/PizzaScooterGame.h"

#include <algorithm>
#include <cmath>

#include "templates/helpers/FeedbackSounds.h"
#include "templates/helpers/PlayScene.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"

namespace game::PizzaScooter {

using namespace engine;
namespace U = MavoBase::GameTemplates::UtilityScripts;
namespace Sounds = U::FeedbackSounds;

void PizzaScooterRound::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

Transform* PizzaScooterRound::Scooter() const { return manager ? manager->Vehicle() : nullptr; }

void PizzaScooterRound::OnEnable() {
  // A ride still held is kept, so enabling again does not start a second one.
  if (!_cameraRide && manager && manager->_rearWheelJoint)
    _cameraRide = U::RideCamera(manager->_rearWheelJoint->transform(), CameraAhead);
}

void PizzaScooterRound::OnDisable() { U::EndCameraRide(_cameraRide); }

void PizzaScooterRound::Update() {
  Transform* scooter = Scooter();
  if (!scooter) return;
  if (!_started) {
    _started = true;
    _startX = _farthest = scooter->position().x;
    for (const Ref<Rigidbody2D>& b : bodies) {
      // A missing body still gets a zero entry, which keeps the indexes here in line with those of
      // bodies.
      const Vector3 d = b ? b->transform()->position() - scooter->position() : Vector3{0, 0, 0};
      _uprightOffsets.push_back({d.x, d.y});
    }
  }
  _farthest = std::max(_farthest, scooter->position().x);
  PickSlices();
  KeepBackWithinRoad();
  KeepUpright();
}

void PizzaScooterRound::PickSlices() {
  Transform* scooter = Scooter();
  if (!scooter || !slices) return;
  const Vector3 at = scooter->position();
  for (const Ref<GameObject>& slice : slices->SpawnedObjects()) {
    if (!slice || slice->transform()->childCount() == 0) continue;
    GameObject* picture = slice->transform()->GetChild(0)->gameObject();
    const Vector3 p = slice->transform()->position();
    // A hidden picture marks a slice as taken, so it counts once. The distance is taken to the
    // slice itself, which the picture's bobbing does not move.
    if (!picture->activeSelf() || std::hypot(p.x - at.x, p.y - at.y) > PickDistance) continue;
    picture->SetActive(false);
    ++_picked;
    Sounds::Right();
    if (ParticleSystem* b = burst.get()) {
      b->transform()->set_position(p + Vector3{0, 0, -0.1f});
      b->Play();
    }
    if (starRow) starRow->Fill();
  }
}

bool PizzaScooterRound::BackTooFar() const {
  Transform* scooter = Scooter();
  // The nearer limit wins: with a start at -4.5 and a farthest point of 20, going back ends at 8.
  // At the start the limit is -4, so Back is refused there at once.
  return scooter && scooter->position().x < std::max(_startX + 0.5f, _farthest - BackReach);
}

void PizzaScooterRound::Refuse() {
  if (manager) manager->Stop();
  ++_refused;
  Sounds::Wrong();
  if (Transform* b = backButton.get()) {
    // The earlier shake is ended first, so that two do not pull at the button together.
    tween::Kill(b, true);
    tween::ShakePosition(b, 0.4f, {0.25f, 0, 0}, 14);
  }
}

void PizzaScooterRound::KeepBackWithinRoad() {
  // Back tests the limit at the press; this catches a scooter that reaches it while the button is
  // held.
  if (manager && manager->HorizontalAxisValue < 0 && BackTooFar()) Refuse();
}

void PizzaScooterRound::KeepUpright() {
  Transform* scooter = Scooter();
  if (!scooter || _arrived) return;
  float a = scooter->eulerAngles().z;
  // Brings 0 to 360 into -180 to 180: 350 becomes -10, a slight tilt, and 190 becomes -170, which
  // counts as overturned.
  if (a > 180) a -= 360;
  _upsideDown = std::abs(a) > 100.0f ? _upsideDown + Time::deltaTime() : 0.0f;
  if (_upsideDown < UpsideDownSeconds || bodies.empty() || !bodies[0]) return;
  // On its back: set on its wheels again a little higher, where it lay.
  _upsideDown = 0;
  ++_righted;
  Sounds::Wrong();
  const Vector2 base{scooter->position().x, scooter->position().y + 1.2f};
  // Body and wheels move together by their recorded offsets; moving the body alone would pull the
  // wheels' joints apart.
  for (size_t i = 0; i < bodies.size() && i < _uprightOffsets.size(); ++i) {
    Rigidbody2D* b = bodies[i].get();
    if (!b) continue;
    b->set_velocity({0, 0});
    b->set_angularVelocity(0);
    b->set_rotation(0);
    b->set_position(base + _uprightOffsets[i]);
  }
}

void PizzaScooterRound::Go() {
  if (!_arrived && manager) manager->MoveRight();
}

void PizzaScooterRound::Back() {
  if (_arrived || !manager) return;
  if (BackTooFar()) {
    Refuse();
    return;
  }
  manager->MoveLeft();
}

void PizzaScooterRound::Release() {
  if (manager) manager->Stop();
}

void PizzaScooterRound::OnArrived() {
  if (_arrived) return;
  _arrived = true;
  Sounds::Right();
  if (ParticleSystem* b = burst.get(); b && Scooter()) {
    b->transform()->set_position(Scooter()->position() + Vector3{2.0f, 1.5f, -0.1f});
    b->Play();
  }
  if (starRow) starRow->FillAll();
  U::EndRound(_miniGame.get(), EndDelaySeconds, "PizzaScooter");
}

std::optional<Vector3> PizzaScooterRound::ButtonToHold() const {
  if (_arrived || !manager || !goButton || !view || manager->HorizontalAxisValue != 0) return std::nullopt;
  if (std::abs(manager->MotorSpeed()) > 1.0f) return std::nullopt;
  return view->InverseTransformPoint(goButton->position());
}

}  // namespace game::PizzaScooter
