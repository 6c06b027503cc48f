/*
 * Plays one looping clip through an AudioSource created on first use, with volume fades done by
 * tweens. Both play methods kill a running fade first and go no further when sounds are switched
 * off.
 */
#include "minigame/LoopingAudio.h"

#include "services/core/PlayerPrefsHandler.h"
#include "engine/audio/audio_tween.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::Core::Scripts {

engine::AudioSource* LoopingAudio::audioSource() {
  if (!source_) {
    auto* s = gameObject()->AddComponent<engine::AudioSource>();
    s->loop = true;
    s->playOnAwake = false;
    // Read once, at creation; after that a new clip has to go through ChangeClip.
    s->clip = audioClip;
    source_ = s;
  }
  return source_.get();
}

void LoopingAudio::PlaySound() {
  engine::AudioSource* s = audioSource();
  engine::tween::Kill(s);
  if (!PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus)) return;
  s->volume = 0;
  s->pitch = 1;
  s->Play();
  engine::tween::Fade(s, 0.8f, 0.5f);
}

void LoopingAudio::PlaySoundWithVariation() {
  engine::AudioSource* s = audioSource();
  engine::tween::Kill(s);
  if (!PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus)) return;
  s->volume = engine::Random::Range(0.65f, 1.0f);
  // A multiplier of 0.35 gives a pitch from 0.65 to 1.35.
  s->pitch = engine::Random::Range(1 - AudioVariationMultiplier, 1 + AudioVariationMultiplier);
  s->Play();
}

void LoopingAudio::StopSound() {
  engine::AudioSource* s = audioSource();
  engine::Ref<engine::AudioSource> ref(s);
  // The source stops only once the fade ends; a restart within that half second relies on the kill
  // in the play methods.
  engine::tween::Fade(s, 0.0f, 0.5f).OnComplete([ref] {
    if (ref) ref->Stop();
  });
}

void LoopingAudio::ChangeClip(engine::AudioClip* clip) { audioSource()->clip = clip; }

}  // namespace game::MavoBase::Core::Scripts
