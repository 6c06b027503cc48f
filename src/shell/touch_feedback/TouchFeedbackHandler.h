#pragma once
// A burst where a finger lands and a trail that follows it, in every scene, drawn by a camera
// of its own above everything else. Tap bursts are pooled.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/kits/pool.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"

namespace game {

class TouchFeedbackHandler : public engine::PersistentSingleton<TouchFeedbackHandler> {
 public:
  std::vector<engine::Prefab> _tapEffectGO;
  float _releaseTime = 2.0f;
  engine::Ref<engine::Transform> _dragEffectTransform;
  std::vector<engine::Ref<engine::ParticleSystem>> _dragParticleSystems;
  float _followDelay = 0.1f;
  engine::Ref<engine::Camera> _cam;
  int _particleLayers = 0;
  std::unique_ptr<engine::Pool<engine::Ref<engine::GameObject>>> _tapEffectPool;

  void EnableTouchParticles();
  void DisableTouchParticles();
  bool IsTouchParticleEnabled() const;
  void PlayParticleEffect(bool play);
  void UpdateCamera();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine ReleaseLater(engine::Ref<engine::GameObject> effect);
  engine::Routine UpdateCameraAfterLoad(double loadedAt);
  engine::ListenerToken sceneLoaded_;
};

}  // namespace game
