#pragma once
// One particle effect played wherever it is asked for; made from its template on first use
// when the scene gives no system.
#include "engine/core/core.h"
#include "engine/render/particle_system.h"

namespace game::MavoBase::GameUtils::Scripts {

class ParticleEffectOnEnable : public engine::Behaviour {
 public:
  engine::Prefab _particleEffectTemplate;
  engine::Ref<engine::ParticleSystem> _particleSystem;
  engine::Ref<engine::Transform> _particleSystemTF;

  void PlayParticleEffect(engine::Transform* at);

 protected:
  void Start() override;
};

}  // namespace game::MavoBase::GameUtils::Scripts
