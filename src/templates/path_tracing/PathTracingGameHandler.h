#pragma once
// The draw-a-path game: every stroke the child lets go of spawns a new character at its start,
// which follows it and is removed with its line a moment after the end. Scene data wires what the
// spawn and the end do.
#include <vector>

#include "common/SingletonBehaviour.h"
#include "engine/core/core.h"
#include "engine/render/gradient.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"

namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts {

class TracingCharacterController;

class PathTracingGameHandler : public Orbly::GameUtils::SingletonBehaviour<PathTracingGameHandler> {
 public:
  // The follower's template; its controller sits on a direct child of the template's root.
  engine::Prefab character;
  engine::Ref<engine::Transform> characterParent;
  // Scene data the template itself applies nothing from.
  std::vector<std::shared_ptr<engine::Sprite>> characterSprites;
  std::vector<engine::Gradient> trailColorGradients;
  engine::Ref<engine::ParticleSystem> onSpawnParticle;
  engine::Ref<engine::ParticleSystem> onEndParticle;
  engine::Event<> onCharacterSpawnEvent;
  engine::Event<> onCharacterEndReachedEvent;

  // A copy of `character` follows `points` (the stroke's raw points), filling `lineRenderer`.
  void SpawnCharacter(const std::vector<engine::Vector3>& points, engine::LineRenderer* lineRenderer);
  // The particle effect, when both are set, moves to the transform and plays.
  void OnImpactParticle(engine::ParticleSystem* particle, engine::Transform* impactTransform);
  void PlayOnStartParticleEffect(engine::Transform* impactTransform);
  void PlayOnEndParticleEffect(engine::Transform* impactTransform);
  // The controller of the last character spawned, while it lives.
  TracingCharacterController* lastSpawned() const { return _lastSpawned.get(); }

 private:
  engine::Ref<TracingCharacterController> _lastSpawned;
};

}  // namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts
