/*
 * Sends a list of objects off at random velocities and sets the star panel's target to the list's
 * size; each pop then comes back through OnTap as one star. The objects use RandomSpeed and
 * RandomDirection again later, when they have slowed down too far.
 */
#include "templates/pop_moving_objects/PopMovingObjectsHandler.h"

#include <algorithm>

#include "templates/pop_moving_objects/PopMovingObject.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game::MavoBase::GameTemplates::Pop_Moving_Objects::Scripts {

using namespace engine;

Vector2 PopMovingObjectsHandler::RandomDirection() {
  const Vector2 v = Random::insideUnitCircle();
  // Dividing by a length near zero would give no usable direction. Otherwise (0.3, 0.4), of length
  // 0.5, becomes (0.6, 0.8).
  const float length = glm::length(v);
  return length < 0.00001f ? Vector2{0, 0} : v / length;
}

float PopMovingObjectsHandler::RandomSpeed() const {
  // The bounds are put in order first, so x = 4 and y = 2 still draw between 2 and 4.
  return Random::Range(std::min(minMaxSpeed.x, minMaxSpeed.y), std::max(minMaxSpeed.x, minMaxSpeed.y));
}

void PopMovingObjectsHandler::Start() {
  if (movingObjects.empty()) {
    log::Error("No moving objects assigned");
    return;
  }
  for (const Ref<Transform>& t : movingObjects) {
    if (!t) continue;
    if (auto* object = t->GetComponent<PopMovingObject>())
      object->Initialize(RandomSpeed(), RandomDirection());
    else
      log::Warning("PopMovingObjectsHandler: " + t->gameObject()->name() + " has no PopMovingObject and stays still");
  }
  if (Core::Scripts::StarProgressPanel* panel = starProgressPanel.get()) {
    panel->TargetStars = static_cast<int>(movingObjects.size());
    panel->ResetProgress();
  }
}

void PopMovingObjectsHandler::OnTap() {
  if (Core::Scripts::StarProgressPanel* panel = starProgressPanel.get()) panel->IncreaseProgress();
}

}  // namespace game::MavoBase::GameTemplates::Pop_Moving_Objects::Scripts
