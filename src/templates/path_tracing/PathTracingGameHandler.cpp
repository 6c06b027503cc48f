/*
 * Puts a new character on a finished stroke and plays the start and end effects. SpawnCharacter
 * copies the template, finds its controller, hands it the points and the line, and then tells the
 * listeners. The two effect methods share OnImpactParticle and differ only in the particle system
 * they pass.
 */
#include "templates/path_tracing/PathTracingGameHandler.h"

#include "templates/path_tracing/TracingCharacterController.h"
#include "engine/core/log.h"

namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts {

using namespace engine;

// lineRenderer may be null, as DrawingSwipeHandler passes on whatever line its stroke has; it goes
// to the controller unchecked.
void PathTracingGameHandler::SpawnCharacter(const std::vector<Vector3>& points, LineRenderer* lineRenderer) {
  if (!character) {
    log::Warning("PathTracingGameHandler: no character template; the stroke starts nothing");
    return;
  }
  GameObject* copy = Instantiate(character, characterParent.get());
  auto* controller = copy ? copy->GetComponentInChildren<TracingCharacterController>() : nullptr;
  if (!controller) {
    log::Warning("PathTracingGameHandler: the character template carries no TracingCharacterController");
    return;
  }
  // Stored before the event, and Initialize is called before it too, so a listener that reads
  // lastSpawned gets the new controller with its stroke already handed over.
  _lastSpawned = controller;
  controller->Initialize(points, lineRenderer);
  onCharacterSpawnEvent.Invoke();
}

// The particle system is moved, not copied, so a second call takes the same effect to the new
// place. Only its position follows the transform.
void PathTracingGameHandler::OnImpactParticle(ParticleSystem* particle, engine::Transform* impactTransform) {
  if (!particle || !impactTransform) return;
  particle->transform()->set_position(impactTransform->position());
  particle->Play();
}

void PathTracingGameHandler::PlayOnStartParticleEffect(engine::Transform* impactTransform) {
  OnImpactParticle(onSpawnParticle.get(), impactTransform);
}

void PathTracingGameHandler::PlayOnEndParticleEffect(engine::Transform* impactTransform) {
  OnImpactParticle(onEndParticle.get(), impactTransform);
}

}  // namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts
