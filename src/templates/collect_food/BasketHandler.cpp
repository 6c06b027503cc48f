/*
 * Sorts pieces that touch the basket into caught and missed by comparing their height with a catch
 * line, then hands them to tweens that settle them in the storage object or sink and destroy them.
 * The collider overload of HandleObject picks the Sandwich or Burger path by _gameType. Both paths
 * ask Handled first, so repeated contacts of one piece count once. Start has to run before that,
 * because the handlers return early while there is no storage container.
 */
#include "templates/collect_food/BasketHandler.h"

#include <algorithm>

#include "services/audio/AudioHandler.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game::Scripts::MiniGames::CollectFood {

using namespace engine;

void BasketHandler::Start() {
  _collider = GetComponent<Collider2D>();
  MakeStorage();
}

// Unit local scale and zero offset keep fixed places and stack heights in the parent's own units.
void BasketHandler::MakeStorage() {
  Transform* parent = _storageParent ? _storageParent.get() : transform();
  auto* storage = GameObject::Create("Storage_Container", parent);
  storage->transform()->set_localScale(Vector3(1.0f));
  storage->transform()->set_localPosition({0, 0, 0});
  storage->transform()->set_localRotation(Quaternion(1, 0, 0, 0));
  _storageContainer = storage;
}

// Null counts as handled, so callers need one test. Caught pieces are recognised by their parent,
// missed ones by the list.
bool BasketHandler::Handled(GameObject* g) const {
  if (!g) return true;
  if (Transform* storage = StorageContainer(); storage && g->transform()->IsChildOf(storage)) return true;
  return std::any_of(_missed.begin(), _missed.end(), [g](const Ref<GameObject>& m) { return m.get() == g; });
}

void BasketHandler::HandleObject(Collider2D* otherObject) {
  if (!otherObject) return;
  // Sandwich takes the touching object itself; Burger looks upward for the piece, so its collider
  // may sit on a child.
  if (_gameType == GameType::Sandwich)
    HandleObject(otherObject->gameObject());
  else if (auto* topping = otherObject->GetComponentInParent<SpawnedTopping>())
    HandleObject(topping);
}

void BasketHandler::Stop(GameObject* g) {
  if (auto* topping = g->GetComponent<SpawnedTopping>()) {
    topping->ToggleMovement(false);
    return;
  }
  if (auto* c = g->GetComponent<Collider2D>()) c->set_enabled(false);
  if (auto* body = g->GetComponent<Rigidbody2D>()) body->set_simulated(false);
}

void BasketHandler::Miss(GameObject* g) {
  // A missed piece touches nothing more on its way down.
  _missed.erase(std::remove_if(_missed.begin(), _missed.end(), [](const Ref<GameObject>& m) { return !m; }), _missed.end());
  // The piece is listed before its event is raised, so a listener that hands it in again finds it
  // handled.
  _missed.emplace_back(g);
  Stop(g);
  OnLandingMissed.Invoke();
  const Vector3 at = g->transform()->position();
  Ref<GameObject> ref(g);
  tween::Move(g->transform(), {at.x, at.y - MissDrop, at.z}, _landingEscapeTransitionTime).OnComplete([ref] {
    if (ref) Destroy(ref.get());
  });
}

void BasketHandler::Land(Transform* t, Vector3 local) {
  // ResetGame may destroy the storage and its pieces before the move ends, so the callback holds
  // references it can test.
  Ref<Transform> ref(t);
  Ref<ParticleSystem> fx = _landingFX;
  // An earlier tween on the piece would compete with the move to its place.
  tween::Kill(t, false);
  tween::LocalMove(t, local, _landingTransitionTime).OnComplete([ref, fx] {
    if (!ref || !fx) return;
    fx->transform()->set_position(ref->position());
    fx->Play();
  });
  tween::Scale(t, _objectScale, _landingTransitionTime);
  if (_hasCatchSound && _catchSound)
    if (auto* audio = AudioHandler::Instance()) audio->PlaySound(_catchSound.get());
  // Raised as the move starts, not when the piece arrives.
  OnLandingCaught.Invoke();
}

void BasketHandler::HandleObject(GameObject* objectToHandle) {
  if (Handled(objectToHandle) || !_storageContainer) return;
  // Arrived from below the basket: missed.
  if (objectToHandle->transform()->position().y < transform()->position().y) {
    Miss(objectToHandle);
    return;
  }
  // It stops where it lands instead of falling on inside the basket.
  Stop(objectToHandle);
  objectToHandle->transform()->SetParent(StorageContainer(), true);
  Vector2 place{0, 0};
  if (_fixedPositionCounter < static_cast<int>(_fixedPositions.size()))
    place = _fixedPositions[static_cast<size_t>(_fixedPositionCounter)];
  else
    log::Warning("Error, index is out of bounds");
  // Counts up even past the last fixed place; such a piece is still caught and lies at the
  // storage's origin.
  ++_fixedPositionCounter;
  Land(objectToHandle->transform(), {place.x, place.y, 0});
}

void BasketHandler::HandleObject(SpawnedTopping* objectToHandle) {
  if (!objectToHandle || Handled(objectToHandle->gameObject()) || !_storageContainer) return;
  // Below the top of the stack: missed.
  if (objectToHandle->transform()->position().y < transform()->position().y + _prevYOffsetValue) {
    Miss(objectToHandle->gameObject());
    return;
  }
  Stop(objectToHandle->gameObject());
  objectToHandle->transform()->SetParent(StorageContainer(), true);
  // The height grows before it is used below: Leaf then Patty gives 0.2, then 0.8. The piece rests
  // at the new height, and the next one must arrive at least 0.8 above the basket.
  _prevYOffsetValue = GetNextYPosition(objectToHandle->GetTopping());
  // The next piece is caught on top of this one.
  if (auto* box = _collider.get()) box->set_offset({0, _prevYOffsetValue});
  Land(objectToHandle->transform(), {0, _prevYOffsetValue, 0});
}

void BasketHandler::ResetGame() {
  if (_storageContainer) Destroy(_storageContainer.get());
  MakeStorage();
  _missed.clear();
  if (_gameType == GameType::Burger) {
    if (auto* box = _collider.get()) box->set_offset({0, 0});
    _prevYOffsetValue = 0;
  } else {
    _fixedPositionCounter = 0;
  }
}

}  // namespace game::Scripts::MiniGames::CollectFood
