#pragma once
// The app-wide object: applies the run-time settings when the app starts and is the sound
// facade for all other code (everything forwards to the AudioHandler on the same object).
#include "services/audio/AudioHandler.h"
#include "engine/core/core.h"

namespace game {

class PluginManager : public engine::Behaviour {
 public:
  // The first instance that woke; none before.
  static PluginManager* Instance() { return instance_.get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void PlaySound(CommonSound sound);
  void PlaySound(engine::AudioClip* clip);
  void PlaySound(engine::AudioClip* clip, float fadeInDuration);
  void PlaySoundWithVariation(engine::AudioClip* clip);
  void StopSound();
  void StopSound(float fadeDuration);
  void PlayBgSound();
  void PauseBgMusic();
  void PlayDefaultBgMusic();
  void ChangeBgSound(engine::AudioClip* clip);
  void SetBgAudioVolume(float volume);

 private:
  AudioHandler* Audio() const { return _audioHandler.get(); }
  static inline engine::Ref<PluginManager> instance_;
  engine::Ref<AudioHandler> _audioHandler;
};

}  // namespace game
