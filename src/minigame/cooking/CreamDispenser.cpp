/*
 * Moves a bottle with the pointer and reacts when trigger areas are entered. CreamDraggable tilts
 * and follows during a press, then turns back to the rotation stored at Start but stays where it
 * was let go. CreamContainerController recognises the bottle by that component, while PLayWrongSFX
 * answers to whatever collider enters.
 */
#include "minigame/cooking/CreamDispenser.h"

#include <algorithm>
#include <string>

#include "services/core/PluginManager.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"

namespace game {

using namespace engine;

void CreamDraggable::Start() {
  mainCamera = Camera::main();
  originalRotation = transform()->rotation();
  targetRotation = originalRotation;
}

void CreamDraggable::Update() {
  if (Input::GetMouseButtonDown(0)) {
    isDragging = true;
    targetRotation = Quat::Euler(0, 0, maxRotationAngle);
    if (HandTutorial) HandTutorial->SetActive(false);
  }
  if (isDragging) DragObject();
  if (Input::GetMouseButtonUp(0)) {
    isDragging = false;
    targetRotation = originalRotation;
  }
  // The share of the remaining turn made in one frame. Speed 100 gives 10, cut to 1, which is a
  // snap; speed 2 gives 0.2, so 70 degrees left become 56, then 44.8.
  const float t = std::min(rotationSpeed * 0.1f, 1.0f);
  transform()->set_rotation(Quat::Slerp(transform()->rotation(), targetRotation, t));
}

void CreamDraggable::DragObject() {
  if (!mainCamera) return;
  Vector3 at = mainCamera->ScreenToWorldPoint(Input::mousePosition());
  at.z = 0;
  transform()->set_position(at);
}

void CreamContainerController::OnTriggerEnter2D(Collider2D* other) {
  if (!other || hasObject || !other->GetComponent<CreamDraggable>()) return;
  InstantiateTemplate();
  // While this stays set, a bottle that leaves and comes back makes no second blob and raises no
  // second event.
  hasObject = true;
  onDraggableEnter.Invoke();
}

void CreamContainerController::InstantiateTemplate() {
  if (!template_) {
    log::Warning("CreamContainerController on '" + gameObject()->name() + "': no cream template to make");
    return;
  }
  const Vector3 at = transform()->position() + Vector3(0, -1, 0);
  Instantiate(template_, at, Quat::identity(), parentTransform.get());
}

void PLayWrongSFX::OnTriggerEnter2D(Collider2D*) {
  if (auto* plugins = PluginManager::Instance()) plugins->PlaySound(audioClip.get());
  log::Info("Audio Played " + std::string(audioClip ? audioClip->name() : ""));
}

}  // namespace game
