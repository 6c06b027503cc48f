/*
 * Forwards playback requests to AudioSystem, which holds the voices; the source itself keeps only
 * settings. Starting a sound creates the system if needed, while the other calls only look it up
 * and treat its absence as nothing playing.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

AudioSource::~AudioSource() {
  if (Runtime::Current())
    if (AudioSystem* sys = AudioSystem::Find()) sys->SourceGone(this);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    log::Warning("AudioSource on '" + name() + "': cannot play while the source is disabled or its object inactive");
    return;
  }
  // A missing clip is skipped without a log line.
  if (AudioClip* c = clip.get()) AudioSystem::Get().StartVoice(this, c, false, 1.0f);
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& oneShotClip, float volumeScale) {
  AudioClip* c = oneShotClip.get();
  // Tested before the enabled check, so a null clip stays quiet even on a disabled source.
  if (!c) return;
  if (!isActiveAndEnabled()) {
    log::Warning("AudioSource on '" + name() + "': cannot play while the source is disabled or its object inactive");
    return;
  }
  AudioSystem::Get().StartVoice(this, c, true, volumeScale);
}

void AudioSource::Pause() {
  if (AudioSystem* sys = AudioSystem::Find()) sys->PauseVoices(this, true);
}

void AudioSource::UnPause() {
  if (AudioSystem* sys = AudioSystem::Find()) sys->PauseVoices(this, false);
}

void AudioSource::Stop() {
  if (AudioSystem* sys = AudioSystem::Find()) sys->StopVoices(this);
}

bool AudioSource::isPlaying() const {
  AudioSystem* sys = AudioSystem::Find();
  return sys && sys->IsPlaying(this);
}

float AudioSource::time() const {
  AudioSystem* sys = AudioSystem::Find();
  return sys ? static_cast<float>(sys->MainTime(this)) : 0.0f;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

// Stops instead of pausing, so with playOnAwake set, enabling again starts the clip from its
// beginning.
void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
