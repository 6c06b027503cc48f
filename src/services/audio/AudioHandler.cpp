/*
 * Routes music to the first audio source of the object and effects to the second, both looked up
 * in Start. The effect methods do nothing when the source or clip is missing or sounds are
 * switched off. The named helpers look their clip up in commonSounds and pass it to PlaySound or
 * ChangeBgMusic.
 */
#include "services/audio/AudioHandler.h"

#include "services/core/PlayerPrefsHandler.h"
#include "engine/audio/audio_tween.h"

namespace game {

namespace {
// Both switches are read at each use, so a changed setting counts from the next call on.
bool SoundsOn() { return PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus); }
bool MusicOn() { return PlayerPrefsHandler::GetStatus(PrefsAttribute::MusicStatus); }
}  // namespace

void AudioHandler::Start() {
  // The order of the components decides their roles. With fewer than two, the missing role stays
  // null and its calls do nothing.
  auto sources = GetComponents<engine::AudioSource>();
  _bgAudioSource = sources.size() > 0 ? sources[0] : nullptr;
  _soundsAudioSource = sources.size() > 1 ? sources[1] : nullptr;
  if (_bgAudioSource) _bgAudioSource->volume = 0.85f;
  // Music and effects play through the app's mixer groups unless the scene routed them.
  if (_bgAudioSource && !_bgAudioSource->outputAudioMixerGroup)
    _bgAudioSource->outputAudioMixerGroup = engine::AudioMixer::Music();
  if (_soundsAudioSource && !_soundsAudioSource->outputAudioMixerGroup)
    _soundsAudioSource->outputAudioMixerGroup = engine::AudioMixer::Effects();
}

void AudioHandler::PlaySound(engine::AudioClip* clip) {
  engine::AudioSource* fx = _soundsAudioSource.get();
  if (!fx || !clip || !SoundsOn()) return;
  // Varied and faded plays leave their own volume or pitch on the shared source, so a plain play
  // sets both back.
  fx->volume = 1.0f;
  fx->pitch = 1.0f;
  fx->PlayOneShot(clip);
}

void AudioHandler::PlaySoundWithVariation(engine::AudioClip* clip) {
  engine::AudioSource* fx = _soundsAudioSource.get();
  if (!fx || !clip || !SoundsOn()) return;
  // With a multiplier of 0.35, volume falls between 0.65 and 1.0 and pitch between 0.65 and 1.35.
  // Volume is varied downwards only, so it does not pass 1.
  fx->volume = engine::Random::Range(1.0f - AUDIO_VARIATION_MULTIPLIER, 1.0f);
  fx->pitch = engine::Random::Range(1.0f - AUDIO_VARIATION_MULTIPLIER, 1.0f + AUDIO_VARIATION_MULTIPLIER);
  fx->PlayOneShot(clip);
}

void AudioHandler::PlaySound(engine::AudioClip* clip, float fadeInDuration) {
  engine::AudioSource* fx = _soundsAudioSource.get();
  // Honours the sounds switch like every other effect play.
  if (!fx || !clip || !SoundsOn()) return;
  fx->volume = 0.0f;
  fx->PlayOneShot(clip);
  engine::tween::Fade(fx, 1.0f, fadeInDuration);
}

void AudioHandler::StopSound() {
  if (engine::AudioSource* fx = _soundsAudioSource.get()) fx->Stop();
}

void AudioHandler::StopSound(float fadeDuration) {
  engine::AudioSource* fx = _soundsAudioSource.get();
  if (!fx) return;
  engine::Ref<engine::AudioSource> ref(fx);
  // The source may be gone when the fade ends, hence the reference. Volume goes back to 1 after
  // the stop, since the fade has left it at 0.
  engine::tween::Fade(fx, 0.0f, fadeDuration).OnComplete([ref] {
    if (engine::AudioSource* s = ref.get()) {
      s->Stop();
      s->volume = 1.0f;
    }
  });
}

// Does not look at the music switch, unlike ChangeBgMusic; a caller that must honour it has to
// check first.
void AudioHandler::PlayBgMusic() {
  if (engine::AudioSource* bg = _bgAudioSource.get()) bg->Play();
}

void AudioHandler::PauseBgMusic() {
  if (engine::AudioSource* bg = _bgAudioSource.get()) bg->Pause();
}

void AudioHandler::ChangeBgMusic(engine::AudioClip* clip) {
  engine::AudioSource* bg = _bgAudioSource.get();
  if (!bg) return;
  bg->Pause();
  bg->clip = clip;
  // The clip is set even when music is off, so a later PlayBgMusic starts the new one.
  if (MusicOn()) bg->Play();
}

void AudioHandler::SetBgAudioVolume(float volume) {
  if (engine::AudioSource* bg = _bgAudioSource.get()) engine::tween::Fade(bg, volume, 0.5f);
}

// The first entry with the name wins. A sound not in the table gives null, which PlaySound
// ignores.
engine::AudioClip* AudioHandler::GetCommonAudioClip(CommonSound sound) const {
  for (auto& p : commonSounds)
    if (p.name == sound) return p.audioClip.get();
  return nullptr;
}

void AudioHandler::PlayDefaultBgMusic() { ChangeBgMusic(GetCommonAudioClip(CommonSound::MainAppBgMusic)); }
void AudioHandler::PlayInGameBgMusic() { ChangeBgMusic(GetCommonAudioClip(CommonSound::InGameBGMusic)); }
void AudioHandler::PlayWrongSound() { PlaySound(GetCommonAudioClip(CommonSound::WrongFeedback)); }
void AudioHandler::PlayRightSound() { PlaySound(GetCommonAudioClip(CommonSound::RightFeedback)); }
void AudioHandler::PlayButtonClickSound() { PlaySound(GetCommonAudioClip(CommonSound::PlayButtonClick)); }
void AudioHandler::ButtonClickSound() { PlaySound(GetCommonAudioClip(CommonSound::ButtonClick)); }
void AudioHandler::PlayItemTapSound() { PlaySound(GetCommonAudioClip(CommonSound::ItemPick)); }

}  // namespace game
