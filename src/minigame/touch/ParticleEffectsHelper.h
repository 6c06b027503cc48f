#pragma once
// A pool of 50 copies of one particle effect, played at many places at once; with all of them
// in use further plays are dropped.
#include <deque>

#include "engine/core/core.h"
#include "engine/render/particle_system.h"

namespace game::MavoBase::GameUtils::Scripts {

class ParticleEffectsHelper : public engine::Behaviour {
 public:
  static constexpr int MAX_COUNT = 50;

  engine::Prefab tapParticle;

  // Back in the pool (still active) once its particles have finished.
  void PlayParticleOnMultipleLocations(engine::Transform* at);
  // Back in the pool, inactive, 3 s of real time after it started.
  void PlayParticleOnMultipleLocations(engine::Vector3 position);
  int FreeCount() const { return static_cast<int>(_particles.size()); }

 protected:
  void Start() override;

 private:
  engine::GameObject* Take(engine::Vector3 position, engine::ParticleSystem*& system);
  engine::Routine ReturnWhenDone(engine::Ref<engine::GameObject> obj, engine::Ref<engine::ParticleSystem> system);
  std::deque<engine::Ref<engine::GameObject>> _particles;
  engine::Ref<engine::Transform> _parentTransform;
};

}  // namespace game::MavoBase::GameUtils::Scripts
