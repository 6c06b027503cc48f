/*
 * Looks up a clip by its exact id and plays it on one audio source; without a clip or a source the
 * call does nothing.
 */
#include "minigame/audio_player/AudioPlayer.h"

namespace game::DarazerIzod {

engine::AudioClip* AudioPlayer::Find(std::string_view id) const {
  // The first entry with the id wins, so a later duplicate is not reached.
  for (const auto& entry : _audioClips)
    if (entry.ID == id) return entry.Clip.get();
  return nullptr;
}

void AudioPlayer::PlaySoundOnce(std::string_view id) {
  engine::AudioClip* clip = Find(id);
  if (clip && _audioSource) _audioSource->PlayOneShot(clip);
}

void AudioPlayer::PlaySoundLoop(std::string_view id) {
  engine::AudioClip* clip = Find(id);
  if (!clip || !_audioSource) return;
  _audioSource->clip = clip;
  _audioSource->loop = true;
  _audioSource->Play();
}

void AudioPlayer::StopSound() {
  if (!_audioSource) return;
  _audioSource->loop = false;
  _audioSource->Stop();
}

}  // namespace game::DarazerIzod
