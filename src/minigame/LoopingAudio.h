#pragma once
// A looping sound of its own (a sizzle, a mixer) that fades in and out.
#include "engine/audio/audio.h"
#include "engine/core/core.h"

namespace game::MavoBase::Core::Scripts {

class LoopingAudio : public engine::Behaviour {
 public:
  static constexpr float AudioVariationMultiplier = 0.35f;
  engine::Ref<engine::AudioClip> audioClip;

  // Made on first use: looping, not playing on wake.
  engine::AudioSource* audioSource();
  void PlaySound();
  void PlaySoundWithVariation();
  void StopSound();
  void ChangeClip(engine::AudioClip* clip);

 private:
  engine::Ref<engine::AudioSource> source_;
};

}  // namespace game::MavoBase::Core::Scripts
