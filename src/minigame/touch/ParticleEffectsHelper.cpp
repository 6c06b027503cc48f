/*
 * Fills a queue with inactive copies at Start and lends them out for plays at different places.
 * Take removes a copy from the front and both play methods later put it at the back, so the copy
 * that has rested longest goes next. The pool never grows to meet demand: an empty queue means no
 * effect.
 */
#include "minigame/touch/ParticleEffectsHelper.h"

#include "common/extensions/BehaviourExtensions.h"

namespace game::MavoBase::GameUtils::Scripts {

void ParticleEffectsHelper::Start() {
  engine::GameObject* parent = engine::GameObject::Create("Particles Parent", transform());
  parent->transform()->set_position(engine::Vector3(0.0f));
  _parentTransform = parent->transform();
  if (!tapParticle) {
    engine::log::Warning("ParticleEffectsHelper on " + name() + ": no particle template");
    return;
  }
  for (int i = 0; i < MAX_COUNT; ++i) {
    engine::GameObject* copy =
        engine::Instantiate(tapParticle, engine::Vector3(0.0f), engine::Quaternion(1, 0, 0, 0), parent->transform());
    if (!copy) continue;
    copy->SetActive(false);
    _particles.emplace_back(copy);
  }
}

// Skips destroyed entries until it finds a live one. The result can be non-null while `system` is
// null, so callers check both before they arrange the return.
engine::GameObject* ParticleEffectsHelper::Take(engine::Vector3 position, engine::ParticleSystem*& system) {
  system = nullptr;
  while (!_particles.empty()) {
    engine::Ref<engine::GameObject> obj = _particles.front();
    _particles.pop_front();
    if (!obj) continue;  // destroyed by someone else
    obj->transform()->set_position(position);
    obj->SetActive(true);
    // One without a particle system leaves the pool for good.
    system = obj->GetComponent<engine::ParticleSystem>();
    if (system) system->Play();
    return obj.get();
  }
  return nullptr;
}

void ParticleEffectsHelper::PlayParticleOnMultipleLocations(engine::Transform* at) {
  if (!at) return;
  engine::ParticleSystem* system = nullptr;
  engine::GameObject* obj = Take(at->position(), system);
  if (obj && system) StartCoroutine(ReturnWhenDone(obj, system));
}

// Both Refs are taken by value, so the routine can still tell after its wait whether the object or
// its system was destroyed.
engine::Routine ParticleEffectsHelper::ReturnWhenDone(engine::Ref<engine::GameObject> obj,
                                                      engine::Ref<engine::ParticleSystem> system) {
  co_await engine::WaitWhile{[system] { return system && system->isPlaying(); }};
  // The copy goes back only now, so it can't be taken and moved while its particles are playing.
  if (obj) _particles.push_back(obj);
}

void ParticleEffectsHelper::PlayParticleOnMultipleLocations(engine::Vector3 position) {
  engine::ParticleSystem* system = nullptr;
  engine::GameObject* taken = Take(position, system);
  if (!taken || !system) return;
  engine::Ref<engine::GameObject> obj(taken);
  Library::Extensions::BehaviourExtensions::Invoke(
      this,
      [this, obj] {
        if (!obj) return;
        _particles.push_back(obj);
        obj->SetActive(false);
      },
      3.0f, true);
}

}  // namespace game::MavoBase::GameUtils::Scripts
