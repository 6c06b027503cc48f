#pragma once
// A mini-game's sounds, silenced as a whole by CanPlaySound; the sequence and the game scene's
// back stop them all.
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"

namespace game::MavoBase::Core::Scripts {

class MiniGameAudioHandler : public engine::Behaviour {
 public:
  bool CanPlaySound = true;

  void PlaySound(engine::AudioClip* clip);
  void PlaySoundWithVariation(engine::AudioClip* clip);
  void PlaySoundWithFading(engine::AudioClip* clip, float fadeInDuration = 0.5f);
  void StopSound();
  void StopSoundWithFading(float fadeDuration);
  void PlayBgSound(engine::AudioClip* clip);

  // StopSound on every one in the loaded scenes.
  static void StopAll();
};

}  // namespace game::MavoBase::Core::Scripts
