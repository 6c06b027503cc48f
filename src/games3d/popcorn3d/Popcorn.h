#pragma once
// The popcorn machine's parts: the kernel pool poured where the finger holds the pan, each
// kernel's popping life, the fog burst of a retired kernel and the scene's named sounds.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/core.h"
#include "engine/core/scene.h"
#include "engine/physics3d/collider.h"
#include "minigame/helpers3d/Scene3DController.h"

namespace engine {
class AudioSource;
class Mesh;
class ParticleSystem;
}  // namespace engine

namespace game::AdsAreaBlocker {
class TouchBlockBoolHandler;
}

namespace game::Popcorn3D {

// The scene's frame; back sends "time_spent" before "back_button".
class PopcornGameManager : public MavoCore3d::Scene3DController {
 public:
  PopcornGameManager() : Scene3DController(true) {}
};

class Sound {
 public:
  std::string name;
  engine::Ref<engine::AudioClip> clip;
  float volume = 0.75f;
  float volumeVariance = 0.1f;
  float pitch = 1;
  float pitchVariance = 0.1f;
  bool loop = false;
  engine::Ref<engine::AudioSource> source;
};

class AudioManager : public engine::Behaviour {
 public:
  static AudioManager* instance() { return instance_.get(); }
  engine::Ref<engine::AudioMixerGroup> mixerGroup;
  engine::Ref<engine::GameObject> audiolistner;
  std::vector<Sound> sounds;

  // Unknown names are logged once each and ignored; nothing plays with the sounds switched off.
  void Play(const std::string& name);
  void mute();
  void unmute();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<AudioManager> instance_;
  std::vector<std::string> warned_;
};

class FogEmitter : public engine::Behaviour {
 public:
  static FogEmitter* instance() { return instance_.get(); }
  static constexpr float MaxBurstSeconds = 4;
  engine::Ref<engine::ParticleSystem> particleSystem;
  // One particle a frame for a random 0 to 4 seconds.
  void EmitFog();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine EmitParticles();
  static inline engine::Ref<FogEmitter> instance_;
};

// A kernel: child 0 is the popped corn, child 1 the kernel's own mesh.
class Pop : public engine::Behaviour {
 public:
  static constexpr float PopStart = 3, PopEnd = 5, BurnAfter = 10, GoneAfter = 12;
  static constexpr float DudGreyAfter = 6.5f, DudGoneAfter = 8.5f, FloorY = -3.7f;

  float timer = 0;
  bool poped = false, inPan = false, isPoppable = true;
  engine::Ref<engine::GameObject> seed;
  std::vector<std::shared_ptr<engine::Mesh>> _poppCornMesh;
  float lowerLimit = 200, upperLimit = 300;
  engine::Ref<engine::ParticleSystem> _poppadFX;

  static engine::Color Burnt() { return {147 / 255.0f, 147 / 255.0f, 147 / 255.0f, 1}; }
  static engine::Color DudGrey() { return {116 / 255.0f, 116 / 255.0f, 116 / 255.0f, 1}; }

  // Off with a fog burst (when there is a fog emitter).
  void Retire();

  void OnCollisionEnter(const engine::Collision& c) override;
  void OnBecameInvisible() override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void PopNow(engine::GameObject* corn);
  engine::Vector3 initPos{0.0f};
  engine::Quaternion initAngle{1, 0, 0, 0};
};

class Spawner : public engine::Behaviour {
 public:
  static constexpr int PoolSize = 250;
  static constexpr float PourInterval = 0.1f;

  engine::Prefab popableSeed, unpopableSeed;
  engine::Ref<engine::GameObject> tapCanvas;
  engine::Ref<engine::Transform> seedHolder;
  engine::Vector3 hitPoint{0.0f};
  bool down = false;

  const std::deque<engine::Ref<engine::GameObject>>& pool() const { return seedsObjectPool; }
  // Switches off every object tagged "Finish".
  void deleteFinished();

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine Pour();
  std::deque<engine::Ref<engine::GameObject>> seedsObjectPool;
  engine::Ref<AdsAreaBlocker::TouchBlockBoolHandler> touchBlockBoolHandler;
};

}  // namespace game::Popcorn3D
