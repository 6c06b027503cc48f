/*
 * Builds the row of road objects in a single pass at start and gives each the manager, the
 * vehicle's box and its sprite group. After that each object watches for its own contact, and this
 * class only keeps the list in spawning order.
 */
#include "templates/driving_two_lanes/InteractableObjectHandler.h"

#include "templates/driving_two_lanes/DTLManager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game::MavoBase::Core::GameTemplates::DrivingTwoLanes {

using namespace engine;

void InteractableObjectHandler::Start() {
  BoxCollider2D* contact = _vehicleInteractable ? _vehicleInteractable->GetComponent<BoxCollider2D>() : nullptr;
  if (!contact) log::Warning("InteractableObjectHandler: the vehicle's contact area has no box collider");
  // The modulo in the loop needs a template list that is not empty; with a count of zero the loop
  // never gets there.
  if (_count > 0 && _interactableObjectTemplates.empty()) {
    log::Error("InteractableObjectHandler: " + gameObject()->name() + " has objects to lay out and no template");
    return;
  }
  for (int i = 0; i < _count; ++i) {
    const Prefab& what = _interactableObjectTemplates[static_cast<size_t>(i) % _interactableObjectTemplates.size()];
    GameObject* g = Instantiate(what, transform());
    // A skipped slot leaves a gap in the row, since x depends on i, and _objects ends up shorter
    // than _count.
    if (!g) continue;
    auto* object = g->GetComponent<InteractableObject>();
    if (!object) {
      log::Warning("InteractableObjectHandler: template " + what.name() + " has no InteractableObject");
      continue;
    }
    object->Init(_manager.get(), contact, _vehicleSpriteRendererGroup.get(), _isPickable);
    const float y = Random::Range(0, 2) == 0 ? _maxY : _minY;
    // With the default start and step of 10, the third object (i = 2) stands at x = 30.
    g->transform()->set_position({_startX + _deltaX * static_cast<float>(i), y, 0.0f});
    _objects.emplace_back(object);
  }
}

}  // namespace game::MavoBase::Core::GameTemplates::DrivingTwoLanes
