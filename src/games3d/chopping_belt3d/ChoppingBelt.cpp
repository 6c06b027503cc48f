#include "games3d/chopping_belt3d/ChoppingBelt.h"

#include "common/extensions/BehaviourExtensions.h"
#include "games3d/chopping_belt3d/CuttingGame.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/tween/tween.h"

namespace game::ChoppingBelt {

using namespace engine;

void ChoppingBeltGameManager::Start() {
  Scene3DController::Start();
  if (spawner) spawner->StartSpawning();
}

namespace {
// Up and away from the cut, turning its face up: `away` points from the cut into the piece.
void Tip(GameObject* piece, Vector3 away) {
  if (!piece) return;
  auto* body = piece->GetComponent<Rigidbody>();
  if (!body) return;
  const Vector3 axis = glm::cross(-away, Vector3(0, 1, 0));
  body->set_velocity(away * 0.4f + Vector3(0, 1.2f, 0));
  body->set_angularVelocity(axis * ChopFeedback::TipPush * 3.0f);
}
}  // namespace

void BeltRide::FixedUpdate() {
  auto* body = GetComponent<Rigidbody>();
  // Whatever falls out of the kitchen is gone.
  if (transform()->position().y < LostBelow) {
    Destroy(gameObject());
    return;
  }
  // Once down it goes on with the belt: a resting body reports no more contacts.
  if (!body || !belt || !_touching) return;
  if (body->IsSleeping()) body->WakeUp();
  const Vector3 v = belt->transform()->forward() * belt->speed();
  body->set_velocity({v.x, body->velocity().y, v.z});
}

void ChopFeedback::ItemCut() {
  CuttingGame::Blade* b = blade.get();
  if (!b) return;
  for (GameObject* piece : {b->lastLeft(), b->lastRight()}) {
    if (!piece) continue;
    if (!piece->GetComponent<Rigidbody>()) {
      // A piece too big to move on its own rides the belt's object like the items.
      if (belt) piece->transform()->SetParent(belt->transform(), true);
      continue;
    }
    if (pieces) piece->transform()->SetParent(pieces.get(), true);
    if (!piece->GetComponent<BeltRide>()) piece->AddComponent<BeltRide>()->belt = belt;
  }
  const Vector3 normal = b->transform()->right();
  Ref<GameObject> left(b->lastLeft()), right(b->lastRight());
  // The bodies join the physics on the next step; they are pushed once they are in it.
  Library::Extensions::BehaviourExtensions::Invoke(
      this,
      [left, right, normal] {
        Tip(left.get(), -normal);
        Tip(right.get(), normal);
      },
      0);
}

void ChopFeedback::HardItemHit() {
  if (CuttingGame::Blade* b = blade.get())
    if (b->_bladeController && b->_bladeController->_downTweensAnimation && b->_bladeController->_downTweensAnimation->knife)
      tween::PunchRotation(b->_bladeController->_downTweensAnimation->knife.get(), {0, 0, 8}, 0.3f);
}


}  // namespace game::ChoppingBelt
