/*
 * Plays a single particle system at the position of the given transform, moving that same system
 * for each play. If none is assigned, the first play instantiates the template and keeps the
 * system found in the copy, so later plays create nothing.
 */
#include "minigame/touch/ParticleEffectOnEnable.h"

namespace game::MavoBase::GameUtils::Scripts {

void ParticleEffectOnEnable::Start() {
  if (_particleSystem && !_particleSystemTF) _particleSystemTF = _particleSystem->transform();
}

void ParticleEffectOnEnable::PlayParticleEffect(engine::Transform* at) {
  if (!at) return;
  if (!_particleSystem) {
    if (!_particleEffectTemplate) {
      engine::log::Warning("ParticleEffectOnEnable on " + name() + ": no particle system and no template");
      return;
    }
    engine::GameObject* copy = engine::Instantiate(_particleEffectTemplate, at->position(), engine::Quaternion(1, 0, 0, 0));
    _particleSystem = copy ? copy->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
    if (!_particleSystem) {
      engine::log::Warning("ParticleEffectOnEnable on " + name() + ": the template has no particle system");
      return;
    }
    _particleSystemTF = _particleSystem->transform();
  }
  // Covers an assigned system that is played before Start has cached its transform.
  if (!_particleSystemTF) _particleSystemTF = _particleSystem->transform();
  _particleSystemTF->set_position(at->position());
  _particleSystem->Play();
}

}  // namespace game::MavoBase::GameUtils::Scripts
